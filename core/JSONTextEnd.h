#pragma once

#include <cstddef>

// Follows JSON text, chunk by chunk, just far enough to tell whether it
// stops inside a comment or a string. The tokeniser takes such an ending,
// after a complete value, for a finished document.
class JSONTextEnd
{
public:
    void Feed(const unsigned char* data, std::size_t length);
    // True when the text so far ends inside a block comment, a string, or
    // after a slash that starts nothing yet; a line comment ends with the
    // text.
    bool IsPremature() const;

private:
    enum class State { Value, Slash, LineComment, BlockComment, BlockCommentStar, String, StringEscape };

    State state = State::Value;
};
