#pragma once

#include "site.h"

#include <string>

namespace fakelofter {

// The JSON that the mobile theme's page hands its script as window.__initialize_data__: the
// post under postData.data.postData.postView, its pictures there by the post's type. Written
// so that it can stand inside a <script> element.
std::string MobileData(const std::string& base, const Blog& blog, const Post& post);

} // namespace fakelofter
