#pragma once

#include "site.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fakelofter {

// The bytes of one served picture: a tiny picture of its format that image decoders accept,
// grown to the size by filler inside its structure, where decoders pass over it (JPEG comment
// segments, a PNG's private ancillary chunks, a GIF's comment extension, a WebP's unknown
// chunk), so that the picture ends as its format must only at its last byte: a copy cut
// anywhere is cut short. A BMP's header declares the size, and its filler follows the pixels. A
// size too small for the framing gets plain filler after the picture; one smaller than the tiny
// picture, that picture cut. Any range is produced on demand, so that no picture is ever held whole
// in memory.
class PictureBytes {
  public:
    // The picture's structure ends trailing bytes before the size; plain filler follows.
    PictureBytes(PictureFormat format, std::uint64_t size, std::uint64_t seed,
                 std::uint64_t trailing = 0);

    std::uint64_t size() const { return size_; }
    void copy(std::uint64_t offset, char* out, std::size_t length) const;

  private:
    // Copies up to length bytes from offset, of one kind (the tiny picture's, a unit's framing,
    // filler); returns how many.
    std::size_t copyRun(std::uint64_t offset, char* out, std::size_t length) const;
    std::size_t copyUnit(std::uint64_t unitStart, std::uint64_t payload, std::uint64_t within,
                         char* out, std::size_t length) const;
    void fill(std::uint64_t offset, char* out, std::size_t length) const;
    std::uint32_t unitCrc(std::uint64_t unitStart, std::uint64_t payload) const;

    PictureFormat format_;
    std::string picture_; // the tiny picture
    std::string opener_;  // framing before the filler's units, and after them
    std::string closer_;
    std::uint64_t split_ = 0;  // where in it the filler goes
    std::uint64_t region_ = 0; // bytes of framed filler there
    std::uint64_t fullUnits_ = 0;
    std::uint64_t lastPayloads_[2] = {}; // of the units after the full ones
    std::uint64_t lastUnits_ = 0;
    std::uint64_t size_;
    std::uint64_t seed_;
    mutable std::uint64_t crcUnit_ = UINT64_MAX; // the unit whose CRC crc_ holds
    mutable std::uint32_t crc_ = 0;
};

// Size of the copy that the resizing query asks for: a quarter, but never less than the 16
// bytes that hold a signature, so that it is smaller than the original from 17 bytes on.
std::uint64_t ReducedSize(std::uint64_t size);

// A stable number for a text, to tell the pictures' bytes apart.
std::uint64_t SeedOf(const std::string& text);

} // namespace fakelofter
