#pragma once

#include <string>

namespace fakelofter {

// Text as HTML: "&", "<", ">" and '"' as entities.
std::string Html(const std::string& text);

// A page's start up to "</head>": the service's meta lines and script, and the title.
std::string Head(const std::string& title);

} // namespace fakelofter
