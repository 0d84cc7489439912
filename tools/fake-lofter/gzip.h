#pragma once

#include <string>

namespace fakelofter {

// The data as one gzip member, as web servers send "Content-Encoding: gzip".
std::string Gzip(const std::string& data);

} // namespace fakelofter
