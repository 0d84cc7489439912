/*
 * Deciphers the message on every call; the two adjacent literals form one string.
 */
#include "download/downloadmessages.h"

#include "model/cipher.h"

QString NoAlbumSelectedMessage() {
    return DecipherText(
        "aad3cfb2e9cf88eeeecaebc691cae096d3c789d3e992dce589fc96b6edf583ddfe83e3d68bd1"
        "fda3fdc682a6c483d8c485cac6a5e1e7b2feef86f5dfcbd5e7");
}
