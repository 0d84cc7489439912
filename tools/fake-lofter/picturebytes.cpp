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

// A 1x1 lossless WebP in the extended format, which lets readers pass over unknown chunks; its
// RIFF header declares the whole served size, filler included.
std::string Webp(std::uint64_t size) {
    std::string out = "RIFF";
    const std::uint64_t declared = std::max<std::uint64_t>(size, 8) - 8;
    AppendLittle(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(declared, 0xffffffffU)),
                 4);
    out += "WEBPVP8X";
    AppendLittle(out, 10, 4);
    out.append(10, '\0'); // no features, a canvas of 1x1
    out += "VP8L";
    AppendLittle(out, 13, 4);
    Append(out,
           {0x2f, 0x00, 0x00, 0x00, 0x10, 0x07, 0x10, 0x11, 0x11, 0x88, 0x88, 0xfe, 0x07, 0x00});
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

// How filler is framed inside a format: units of a header, payload and trailer between an
// opener and a closer.
struct Framing {
    std::uint64_t overhead = 0; // framing bytes per unit
    std::uint64_t largest = 0;  // payload bytes of a unit, at most
    std::uint64_t smallest = 0; // and at least
};

// JPEG: comment segments (FF FE, length). PNG: private ancillary chunks "fiLl" (length, type,
// data, CRC). GIF: one comment extension (21 FE) of data sub-blocks (size, data), ended by 00.
// WebP: one unknown chunk "fiLl", its header the opener.
Framing FramingOf(PictureFormat format) {
    switch (format) {
    case PictureFormat::Jpeg:
        return {4, 65533, 0};
    case PictureFormat::Png:
        return {12, 65536, 0};
    case PictureFormat::Gif:
        return {1, 255, 1};
    case PictureFormat::Webp:
        return {0, UINT32_MAX, 0};
    case PictureFormat::Bmp:
        break;
    }
    return {};
}

// The filler's chunk type: to PNG ancillary, private and safe to copy; to WebP unknown.
const char fillerType[] = "fiLl";

} // namespace

PictureBytes::PictureBytes(PictureFormat format, std::uint64_t fullSize, std::uint64_t seed,
                           std::uint64_t trailing)
    : format_(format)
    , size_(fullSize)
    , seed_(seed) {
    const std::uint64_t size = fullSize - std::min(trailing, fullSize);
    const auto rgb = static_cast<std::uint32_t>(SplitMix(seed) & 0xffffff);
    switch (format) {
    case PictureFormat::Jpeg:
        picture_ = Jpeg();
        split_ = 2; // after the start-of-image marker
        break;
    case PictureFormat::Png:
        picture_ = Png(rgb);
        split_ = picture_.size() - 12; // before the IEND chunk
        break;
    case PictureFormat::Gif:
        picture_ = Gif(rgb);
        split_ = picture_.size() - 1; // before the trailer
        opener_ = "\x21\xfe";
        closer_.assign(1, '\0');
        break;
    case PictureFormat::Webp:
        picture_ = Webp(size);
        split_ = picture_.size(); // after the picture's chunks
        opener_ = fillerType;
        if (size >= picture_.size() + 8)
            AppendLittle(opener_, std::uint32_t(size - picture_.size() - 8), 4);
        break;
    case PictureFormat::Bmp:
        picture_ = Bmp(rgb, size);
        split_ = picture_.size();
        return;
    }
    const Framing framing = FramingOf(format);
    const std::uint64_t least =
        opener_.size() + closer_.size() + framing.overhead + framing.smallest;
    if (size < picture_.size() + least)
        return;
    region_ = size - picture_.size();
    const std::uint64_t units = region_ - opener_.size() - closer_.size();
    const std::uint64_t full = framing.overhead + framing.largest;
    fullUnits_ = units / full;
    std::uint64_t rest = units % full;
    if (rest == 0)
        return;
    if (rest >= framing.overhead + framing.smallest) {
        lastPayloads_[0] = rest - framing.overhead;
        lastUnits_ = 1;
        return;
    }
    // Too little for a unit of its own: the last full unit shares its bytes with it.
    --fullUnits_;
    rest += full;
    lastPayloads_[0] = rest / 2 - framing.overhead;
    lastPayloads_[1] = rest - rest / 2 - framing.overhead;
    lastUnits_ = 2;
}

void PictureBytes::copy(std::uint64_t offset, char* out, std::size_t length) const {
    const std::uint64_t end = std::min<std::uint64_t>(offset + length, size_);
    while (offset < end) {
        const std::size_t copied = copyRun(offset, out, std::size_t(end - offset));
        offset += copied;
        out += copied;
    }
}

std::size_t PictureBytes::copyRun(std::uint64_t offset, char* out, std::size_t length) const {
    const auto picturePart = [&](std::uint64_t from, std::uint64_t to) {
        const auto count = std::size_t(std::min<std::uint64_t>(length, to - from));
        std::memcpy(out, picture_.data() + from, count);
        return count;
    };
    if (offset < split_)
        return picturePart(offset, split_);
    const std::uint64_t afterRegion = split_ + region_;
    if (offset >= afterRegion) {
        const std::uint64_t inPicture = offset - region_;
        if (inPicture < picture_.size())
            return picturePart(inPicture, picture_.size());
        // Plain filler after the picture, which decoders never read.
        fill(offset, out, length);
        return length;
    }
    const Framing framing = FramingOf(format_);
    const std::uint64_t inRegion = offset - split_;
    if (inRegion < opener_.size()) {
        *out = opener_[inRegion];
        return 1;
    }
    if (inRegion >= region_ - closer_.size()) {
        *out = closer_[inRegion - (region_ - closer_.size())];
        return 1;
    }
    const std::uint64_t full = framing.overhead + framing.largest;
    std::uint64_t inUnits = inRegion - opener_.size();
    std::uint64_t unitStart = split_ + opener_.size();
    if (inUnits < fullUnits_ * full) {
        unitStart += inUnits / full * full;
        return copyUnit(unitStart, framing.largest, inUnits % full, out, length);
    }
    unitStart += fullUnits_ * full;
    inUnits -= fullUnits_ * full;
    std::uint64_t payload = lastPayloads_[0];
    if (inUnits >= framing.overhead + payload) {
        unitStart += framing.overhead + payload;
        inUnits -= framing.overhead + payload;
        payload = lastPayloads_[1];
    }
    return copyUnit(unitStart, payload, inUnits, out, length);
}

std::size_t PictureBytes::copyUnit(std::uint64_t unitStart, std::uint64_t payload,
                                   std::uint64_t within, char* out, std::size_t length) const {
    std::string header;
    switch (format_) {
    case PictureFormat::Jpeg:
        Append(header, {0xff, 0xfe, int((payload + 2) >> 8), int((payload + 2) & 0xff)});
        break;
    case PictureFormat::Png:
        AppendBig(header, std::uint32_t(payload));
        header += fillerType;
        break;
    case PictureFormat::Gif:
        Append(header, {int(payload)});
        break;
    case PictureFormat::Webp:
    case PictureFormat::Bmp:
        break;
    }
    if (within < header.size()) {
        *out = header[within];
        return 1;
    }
    const std::uint64_t payloadEnd = header.size() + payload;
    if (within < payloadEnd) {
        const auto count = std::size_t(std::min<std::uint64_t>(length, payloadEnd - within));
        fill(unitStart + within, out, count);
        return count;
    }
    // Only a PNG chunk has a trailer: the CRC of its type and data.
    *out = char(unitCrc(unitStart, payload) >> (8 * (3 - (within - payloadEnd))));
    return 1;
}

std::uint32_t PictureBytes::unitCrc(std::uint64_t unitStart, std::uint64_t payload) const {
    if (crcUnit_ != unitStart) {
        std::string data(std::size_t(payload), '\0');
        fill(unitStart + 8, data.data(), data.size());
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(fillerType), 4);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
        crcUnit_ = unitStart;
        crc_ = std::uint32_t(crc);
    }
    return crc_;
}

void PictureBytes::fill(std::uint64_t offset, char* out, std::size_t length) const {
    const std::uint64_t end = offset + length;
    // Eight bytes per number, from the offset: a range reads the same however it is asked.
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
