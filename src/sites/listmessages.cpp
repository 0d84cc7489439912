/*
 * Supplies the listing's enciphered messages, each deciphered again on every call, with no plain
 * copy kept here.
 */
#include "sites/listmessages.h"

#include "model/cipher.h"

QString NoAddressMessage() {
    return DecipherText(
        "a4ced9b1e9ee84f2d7cbceeb9fccee9ad5df84ebf190cbfb8bc98cb6f7c989fcf284f0ed8aeafea3"
        "c7ec4746271f091f5b5d44a9ecf4b1dbe484feea003f041f180400452f0e037b");
}

QString NotArchiveMessage() {
    // The five quoted pieces form one literal. A comma between them would pass separate arguments,
    // and their order is part of the message, so a changed text has to be enciphered anew as a
    // whole.
    return DecipherText(
        "aae8fdb1c9c686f4e3c7f2de90f1c396d3c187f6fb3909273a227cb6e6e389cfd08cd6e58be9e7a0"
        "c0cd8e8fe688f9ee89dddcaac2eeb2eae384e3fdcbfdc99cf0d197f6cc8ed2cf3909273a227cb6e4"
        "d389f1e38efbd389cdcea3dcfb80b4d78cedc487fadcaaf9d0b3d1fc84d3f5c8f2c896d0ed9ac4fb"
        "84ebdc90dac98ce7b2b4f2c289dce789ccfc86dbe9a3ecfb8396fe8ce0d784cffe002e2800301484"
        "fee9cbd5e691c3f491ebce");
}

QString NoBlogIdMessage() {
    return DecipherText(
        "a9dcfcb2d4e588cfd2caebc69fdec094f7c587e7ea90ced18beab4b6c5db8bfbf68cf0f78bdbc2a9"
        "dde281b9f38dcaf989fcdca9eef8b3eefe84e8ebcbdbfc91cdc991ebce");
}

QString BlogUnreachableMessage() {
    return DecipherText(
        "aaf6ceb2c6d389d1f9c8ddce9ce4d197e6d684c0f69afaed86c899b5c8f98afed78cf1f089efe9a3"
        "f3e282a3c98ed7ce84eedba9fceeb1e5c888e9eac6fcfe9aece3");
}
