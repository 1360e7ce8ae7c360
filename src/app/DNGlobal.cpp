/*
 * Two text helpers that answer null or out-of-range input with an empty result.
 */
#include "app/DNGlobal.h"

stage::Vector<stage::String*> DNGlobal::stringSeparatorByString(const char* text, const char* separators) {
    stage::Vector<stage::String*> pieces;
    if (!text) return pieces;
    std::string source = text;
    // With no separators a text that is not empty comes back as one piece.
    std::string cut = separators ? separators : "";
    size_t begin = source.find_first_not_of(cut);
    while (begin != std::string::npos) {
        // The start is on a kept character, so no piece is empty: ",a,,b" cut at "," gives "a" and
        // "b".
        size_t end = source.find_first_of(cut, begin);
        pieces.pushBack(
            stage::String::create(source.substr(begin, end == std::string::npos ? end : end - begin)));
        if (end == std::string::npos) break;
        begin = source.find_first_not_of(cut, end);
    }
    return pieces;
}

std::string DNGlobal::getSubString(const std::string& text, int start, int end) {
    if (start < 0 || start > end || end >= static_cast<int>(text.size())) return std::string();
    // Positions 1 to 3 of "hello" give "ell".
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1));
}
