/*
 * Turns two stored digit strings into readable text through DecipherText, anew at each call, so
 * callers get plain QStrings and nothing is kept.
 */
#include "apptexts.h"

#include "model/cipher.h"

QString StartupNoticeText() {
    return DecipherText(
        "abd3f6bcc1f22d21217a16399ce1fb97c5ee84f2e490dbe18bf7a0b4e9c08ee1ee83c2d68bdbe3a1"
        "fad682a8df89f9f18ecee7a5e1e7b0cdeb86f5dfcbd5e79cfcef95e9f583eec891feea86da93b1eb"
        "e48fe1f0");
}

QString SplashText() {
    return DecipherText(
        "a8dbffbdeec62d21217a16399ff8d79afcc384c0e293ebc28bfb86b6fbd689ebda84f0ed86fbc2a1"
        "c9e382aeca89f9ca83f2cd");
}
