#include "picturebytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace fakelofter {

namespace {

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

void Append(std::string& out, std::initializer_list<int> bytes) {
    for (int b : bytes)
        out += static_cast<char>(b);
}

void AppendLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void AppendBig(std::string& out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// An 8x8 grey baseline JPEG: one block whose DC difference and AC run are both the only code
// of a one-symbol Huffman table, so the whole scan is two bits.
std::string Jpeg() {
    std::string out;
    Append(out, {0xff, 0xd8});
    Append(out, {0xff, 0xdb, 0x00, 0x43, 0x00});
    out.append(64, '\x01');
    Append(out, {0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00});
    for (int tableClass : {0x00, 0x10}) {
        Append(out, {0xff, 0xc4, 0x00, 0x14, tableClass, 0x01});
        out.append(15, '\0');
        Append(out, {0x00});
    }
    Append(out, {0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00});
    Append(out, {0x3f, 0xff, 0xd9});
    return out;
}

void AppendPngChunk(std::string& out, const char* type, const std::string& data) {
    AppendBig(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    AppendBig(out, static_cast<std::uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// A 1x1 RGB PNG of the given colour.
std::string Png(std::uint32_t rgb) {
    std::string out;
    Append(out, {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a});
    std::string header;
    AppendBig(header, 1);
    AppendBig(header, 1);
    Append(header, {8, 2, 0, 0, 0});
    AppendPngChunk(out, "IHDR", header);
    const Bytef row[] = {0, Bytef(rgb >> 16), Bytef(rgb >> 8), Bytef(rgb)};
    Bytef packed[64];
    uLongf packedSize = sizeof packed;
    compress(packed, &packedSize, row, sizeof row);
    AppendPngChunk(out, "IDAT", std::string(reinterpret_cast<char*>(packed), packedSize));
    AppendPngChunk(out, "IEND", {});
    return out;
}

// A 1x1 GIF whose only pixel has the given colour.
std::string Gif(std::uint32_t rgb) {
    std::string out = "GIF89a";
    Append(out, {1, 0, 1, 0, 0x80, 0, 0});
    Append(out, {int(rgb >> 16) & 0xff, int(rgb >> 8) & 0xff, int(rgb) & 0xff, 0, 0, 0});
    Append(out, {0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0});
    Append(out, {0x02, 0x02, 0x44, 0x01, 0x00, 0x3b});
    return out;
}

// A 1x1 24-bit BMP; its header declares the whole served size, filler included.
std::string Bmp(std::uint32_t rgb, std::uint64_t size) {
    std::string out = "BM";
    AppendLittle(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xffffffffU)), 4);
    AppendLittle(out, 0, 4);
    AppendLittle(out, 54, 4);
    for (std::uint32_t field : {40u, 1u, 1u})
        AppendLittle(out, field, 4);
    AppendLittle(out, 1, 2);
    AppendLittle(out, 24, 2);
    for (std::uint32_t field : {0u, 4u, 2835u, 2835u, 0u, 0u})
        AppendLittle(out, field, 4);
    Append(out, {int(rgb) & 0xff, int(rgb >> 8) & 0xff, int(rgb >> 16) & 0xff, 0});
    return out;
}

} // namespace

PictureBytes::PictureBytes(PictureFormat format, std::uint64_t size, std::uint64_t seed)
    : size_(size)
    , seed_(seed) {
    const auto rgb = static_cast<std::uint32_t>(SplitMix(seed) & 0xffffff);
    switch (format) {
    case PictureFormat::Jpeg:
        head_ = Jpeg();
        break;
    case PictureFormat::Png:
        head_ = Png(rgb);
        break;
    case PictureFormat::Gif:
        head_ = Gif(rgb);
        break;
    case PictureFormat::Bmp:
        head_ = Bmp(rgb, size);
        break;
    }
}

void PictureBytes::copy(std::uint64_t offset, char* out, std::size_t length) const {
    const std::uint64_t end = std::min<std::uint64_t>(offset + length, size_);
    while (offset < end && offset < head_.size())
        *out++ = head_[offset++];
    // Filler after the small picture, which decoders never read: eight bytes per number.
    while (offset < end) {
        const std::uint64_t word = SplitMix(seed_ ^ (offset / 8));
        do {
            *out++ = static_cast<char>(word >> (8 * (offset % 8)));
            ++offset;
        } while (offset < end && offset % 8 != 0);
    }
}

std::uint64_t ReducedSize(std::uint64_t size) {
    return std::max<std::uint64_t>(size / 4, std::min<std::uint64_t>(size, 16));
}

std::uint64_t SeedOf(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

} // namespace fakelofter
