/*
 * Builds the pieces of HTML that pages share; Head passes its title through Html, so callers hand
 * it over unescaped.
 */
#include "html.h"

namespace fakelofter {

std::string Html(const std::string& text) {
    std::string out;
    // Each input character is looked at once, so the "&" of an entity just written is not escaped
    // again. Apostrophes pass unchanged: attribute values holding this text need double quotes.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Head(const std::string& title) {
    return "<!DOCTYPE html>\n<html>\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n"
           "<script type=\"text/javascript\">var _ntes_nacc = \"lofter\"; "
           "if (window.top !== window.self) { window.top.location = window.location; }</script>\n"
           "<title>" +
           Html(title) + "</title>\n</head>\n";
}

} // namespace fakelofter
