#pragma once

#include "model/albumlist.h"
#include "sites/interfacepost.h"
#include "sites/servicepage.h"

#include <optional>

struct ST_MORESETTINGS;

// The interface's call for one post, which gives all its pictures, at the interface's pace.
ServicePage FetchPostDetail(const ST_MORESETTINGS& settings, const PostNumbers& post,
                            const ServiceFetch& fetch);

// The post a reply of that call holds; nullopt when the reply is none, the call failed, or the
// service shows the post to nobody.
std::optional<AppPost> ReadPostDetail(const QByteArray& reply, bool withVideos);
