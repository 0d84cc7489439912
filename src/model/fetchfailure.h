#pragma once

#include <cstdint>

// Why a fetch did not bring what was asked for.
enum class FetchFailure : uint8_t {
    None,
    Unreachable,       // no connection, or an address that is none
    TimedOut,          // no byte for too long, or bytes too slowly
    ErrorStatus,       // a reply with a status outside 2xx
    NotAPicture,       // a page, text or an empty body where a picture should be
    OutsideSizeWindow, // smaller or larger than the size window allows
    CutShort,          // the connection ended before the body did
    NotWritten,        // the file could not be written
};

// Why one picture is not on disk: the failure, and the reply's status when it was refused.
struct PictureFault {
    FetchFailure failure = FetchFailure::None;
    int status = 0;

    bool operator==(const PictureFault&) const = default;
};
