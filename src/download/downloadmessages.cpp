#include "download/downloadmessages.h"

#include "model/cipher.h"

QString NoAlbumSelectedMessage() {
    return DecipherText(
        "aad3cfb2e9cf88eeeecaebc691cae096d3c789d3e992dce589fc96b6edf583ddfe83e3d68bd1"
        "fda3fdc682a6c483d8c485cac6a5e1e7b2feef86f5dfcbd5e7");
}

QString PictureFailureText(FetchFailure why) {
    switch (why) {
    case FetchFailure::Unreachable:
        return QStringLiteral("无法连接");
    case FetchFailure::TimedOut:
        return QStringLiteral("超时");
    case FetchFailure::ErrorStatus:
        return QStringLiteral("服务器拒绝");
    case FetchFailure::NotAPicture:
        return QStringLiteral("收到的不是图片");
    case FetchFailure::OutsideSizeWindow:
        return QStringLiteral("大小不在设置的范围内");
    case FetchFailure::CutShort:
        return QStringLiteral("传输中断");
    case FetchFailure::NotWritten:
        return QStringLiteral("无法写入文件");
    case FetchFailure::None:
        break;
    }
    return {};
}
