#pragma once

#include <QByteArray>

#include <cstdint>

// Follows a picture's structure as its bytes arrive, to tell a picture that ends as its format
// must from one cut short: a JPEG to the end-of-image marker of its main image (an embedded
// thumbnail's does not count), a PNG to its IEND chunk, a GIF to its trailer, a RIFF file (WebP)
// to the size its header declares. Bytes after the end count for nothing. A format it does not
// know (videos among them), and a structure it cannot follow, are taken as whole: only a
// structure that stops in the middle is cut short.
class PictureEnd {
  public:
    void feed(const char* data, qsizetype length);
    bool whole() const;

  private:
    enum class Step : uint8_t {
        Signature,
        JpegScan,   // looking for the next marker, over a segment's or the scan's data
        JpegLength, // a marker's segment length
        PngChunk,   // a chunk's length and type
        GifScreen,  // the logical screen descriptor
        GifBlock,   // the byte that opens the next block
        GifLabel,   // an extension's label
        GifImage,   // an image descriptor
        GifCodeSize,
        GifSubBlock, // the size of the next data sub-block; 0 ends the block
        RiffSize,
        Ended, // the structure reached its end
        Other, // not a format followed here, or not followed any further
    };

    // What the header bytes now gathered tell; sets the next step.
    void advance();
    void identify();
    void scanJpeg(const char*& data, const char* end);
    void expect(Step step, qsizetype bytes);
    void skipColourTable(uint8_t packed);

    Step step_ = Step::Signature;
    QByteArray header_;  // the bytes of the current step gathered so far
    qsizetype need_ = 1; // how many the step reads
    uint64_t skip_ = 0;  // bytes to pass over before the step reads
    bool endsAfterSkip_ = false;
    bool sawMarkerByte_ = false; // a JPEG's 0xFF ended the last bytes fed
};
