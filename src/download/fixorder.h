#pragma once

struct ST_PICJOBLIST;

// Stamps the album's pictures one minute apart, the first the newest, so that a sort by time
// shows them in the site's order.
void FixOrderStep(const ST_PICJOBLIST& jobs);
