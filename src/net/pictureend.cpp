/*
 * Walks a JPEG, PNG, GIF or RIFF file as a state machine that takes its bytes in pieces of any
 * size. feed first passes over skip_ bytes, then gathers need_ bytes into header_; advance reads
 * them and sets the next step through expect. Only a JPEG's markers are searched for directly, in
 * scanJpeg. All state lives in the members, so pieces must come in order, each once, and whole
 * gives its verdict after the last.
 */
#include "net/pictureend.h"

#include <algorithm>
#include <cstring>

namespace {

const QByteArray jpegSignature("\xff\xd8\xff", 3);
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
const QByteArray gifSignature("GIF8");
const QByteArray riffSignature("RIFF");

uint32_t BigEndian(const QByteArray& bytes, qsizetype at) {
    uint32_t value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = (value << 8) | uint8_t(bytes[i]);
    return value;
}

uint32_t LittleEndian(const QByteArray& bytes, qsizetype at) {
    uint32_t value = 0;
    for (qsizetype i = at + 3; i >= at; --i)
        value = (value << 8) | uint8_t(bytes[i]);
    return value;
}

// Markers that stand alone in a JPEG's data: stuffing (0x00 after 0xFF), restarts, TEM, SOI.
bool StandsAlone(uint8_t marker) {
    return marker == 0x00 || marker == 0x01 || marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7);
}

} // namespace

void PictureEnd::feed(const char* data, qsizetype length) {
    const char* const end = data + length;
    while (data < end && step_ != Step::Ended && step_ != Step::Other) {
        if (skip_ > 0) {
            const auto passed = std::min<uint64_t>(skip_, uint64_t(end - data));
            data += passed;
            skip_ -= passed;
            if (skip_ == 0 && endsAfterSkip_)
                step_ = Step::Ended;
            continue;
        }
        if (step_ == Step::JpegScan) {
            scanJpeg(data, end);
            continue;
        }
        // Takes no more than the step still lacks, so a header split between two calls is
        // completed by the second.
        const qsizetype taken = std::min<qsizetype>(need_ - header_.size(), end - data);
        header_.append(data, taken);
        data += taken;
        if (header_.size() == need_)
            advance();
    }
}

bool PictureEnd::whole() const {
    // Signature counts as whole too: the bytes ended before a format was recognised, so none is
    // known to be cut short.
    return step_ == Step::Ended || step_ == Step::Other || step_ == Step::Signature;
}

// Leaves skip_ alone: a caller may set it before or after, and feed passes over those bytes before
// the new step reads. header_ is emptied, so its bytes must be read first.
void PictureEnd::expect(Step step, qsizetype bytes) {
    step_ = step;
    need_ = bytes;
    header_.clear();
}

// Runs again after each added byte until a signature is complete or none can match: "RIFX" stays
// open for three bytes and becomes Other at the fourth.
void PictureEnd::identify() {
    const auto signs = [this](const QByteArray& signature) {
        return signature.startsWith(header_) || header_.startsWith(signature);
    };
    const auto complete = [this](const QByteArray& signature) {
        return header_.size() >= signature.size() && header_.startsWith(signature);
    };
    if (complete(jpegSignature)) {
        // The third byte opens the first segment's marker.
        sawMarkerByte_ = true;
        expect(Step::JpegScan, 0);
    } else if (complete(pngSignature)) {
        expect(Step::PngChunk, 8);
    } else if (complete(gifSignature)) {
        // "GIF87a" or "GIF89a": the version's last two bytes are passed over.
        skip_ = 2;
        expect(Step::GifScreen, 7);
    } else if (complete(riffSignature)) {
        expect(Step::RiffSize, 4);
    } else if (signs(jpegSignature) || signs(pngSignature) || signs(gifSignature) ||
               signs(riffSignature)) {
        ++need_; // a signature may still come whole
    } else {
        step_ = Step::Other;
    }
}

void PictureEnd::scanJpeg(const char*& data, const char* end) {
    while (data < end) {
        if (!sawMarkerByte_) {
            const void* found = std::memchr(data, 0xff, size_t(end - data));
            if (!found) {
                data = end;
                return;
            }
            data = static_cast<const char*>(found) + 1;
            sawMarkerByte_ = true;
            continue;
        }
        const auto marker = uint8_t(*data++);
        sawMarkerByte_ = marker == 0xff; // fill bytes before a marker
        if (sawMarkerByte_ || StandsAlone(marker))
            continue;
        if (marker == 0xd9) {
            step_ = Step::Ended;
            return;
        }
        expect(Step::JpegLength, 2);
        return;
    }
}

void PictureEnd::skipColourTable(uint8_t packed) {
    // The low three bits give the table's size at three bytes per colour: 0xF7 gives 3 << 8, 768
    // bytes for 256 colours.
    if (packed & 0x80)
        skip_ = uint64_t(3) << ((packed & 0x07) + 1);
}

void PictureEnd::advance() {
    switch (step_) {
    case Step::Signature:
        identify();
        break;
    case Step::JpegLength: {
        const unsigned length = (uint8_t(header_[0]) << 8) | uint8_t(header_[1]);
        if (length < 2) {
            step_ = Step::Other;
            break;
        }
        // The length counts its own two bytes: 00 10 gives 16, so 14 are passed over unscanned,
        // with any end marker of a thumbnail among them.
        skip_ = length - 2;
        expect(Step::JpegScan, 0);
        break;
    }
    case Step::PngChunk: {
        const uint32_t length = BigEndian(header_, 0);
        if (length > 0x7fffffffU) {
            step_ = Step::Other;
            break;
        }
        skip_ = uint64_t(length) + 4; // the data and its CRC
        // Read before expect empties header_; the end counts only once the CRC has passed too.
        endsAfterSkip_ = header_.endsWith("IEND");
        expect(Step::PngChunk, 8);
        break;
    }
    case Step::GifScreen:
        skipColourTable(uint8_t(header_[4]));
        expect(Step::GifBlock, 1);
        break;
    case Step::GifBlock:
        switch (uint8_t(header_[0])) {
        case 0x21:
            expect(Step::GifLabel, 1);
            break;
        case 0x2c:
            expect(Step::GifImage, 9);
            break;
        case 0x3b:
            step_ = Step::Ended;
            break;
        default:
            step_ = Step::Other;
            break;
        }
        break;
    case Step::GifLabel:
        expect(Step::GifSubBlock, 1);
        break;
    case Step::GifImage:
        skipColourTable(uint8_t(header_[8]));
        expect(Step::GifCodeSize, 1);
        break;
    case Step::GifCodeSize:
        expect(Step::GifSubBlock, 1);
        break;
    case Step::GifSubBlock:
        skip_ = uint8_t(header_[0]);
        // A size of 0 returns to the block level; 5 passes over five bytes and then reads the next
        // size.
        expect(skip_ == 0 ? Step::GifBlock : Step::GifSubBlock, 1);
        break;
    case Step::RiffSize:
        skip_ = LittleEndian(header_, 0);
        endsAfterSkip_ = true;
        // feed sets Ended only while it skips, so a size of 0 has to end here.
        if (skip_ == 0)
            step_ = Step::Ended;
        break;
    case Step::JpegScan:
    case Step::Ended:
    case Step::Other:
        break;
    }
}
