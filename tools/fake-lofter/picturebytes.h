#pragma once

#include "site.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fakelofter {

// The bytes of one served picture: a tiny picture of its format that image decoders accept,
// then filler up to the size. Any range is produced on demand, so that no picture is ever held
// whole in memory.
class PictureBytes {
  public:
    PictureBytes(PictureFormat format, std::uint64_t size, std::uint64_t seed);

    std::uint64_t size() const { return size_; }
    void copy(std::uint64_t offset, char* out, std::size_t length) const;

  private:
    std::string head_;
    std::uint64_t size_;
    std::uint64_t seed_;
};

// Size of the copy that the resizing query asks for: a quarter, but never less than the 16
// bytes that hold a signature, so that it is smaller than the original from 17 bytes on.
std::uint64_t ReducedSize(std::uint64_t size);

// A stable number for a text, to tell the pictures' bytes apart.
std::uint64_t SeedOf(const std::string& text);

} // namespace fakelofter
