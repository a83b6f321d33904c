/*
 * Runs a byte-by-byte state machine whose state survives between calls, so a comment or string
 * split across two Feed chunks is still followed. IsPremature only reads the state left after the
 * last byte.
 */
#include "core/JSONTextEnd.h"

void JSONTextEnd::Feed(const unsigned char* data, std::size_t length)
{
    for (std::size_t at = 0; at < length; ++at) {
        const unsigned char c = data[at];
        switch (state) {
        case State::Value:
            // Only a quote or a slash leaves plain value text; structure, numbers and whitespace
            // are not told apart.
            state = c == '"' ? State::String : c == '/' ? State::Slash : State::Value;
            break;
        case State::Slash:
            state = c == '/' ? State::LineComment : c == '*' ? State::BlockComment : State::Value;
            break;
        case State::LineComment:
            if (c == '\n')
                state = State::Value;
            break;
        case State::BlockComment:
            if (c == '*')
                state = State::BlockCommentStar;
            break;
        case State::BlockCommentStar:
            state = c == '/' ? State::Value : c == '*' ? State::BlockCommentStar : State::BlockComment;
            break;
        case State::String:
            state = c == '\\' ? State::StringEscape : c == '"' ? State::Value : State::String;
            break;
        case State::StringEscape:
            state = State::String;
            break;
        }
    }
}

bool JSONTextEnd::IsPremature() const
{
    return state != State::Value && state != State::LineComment;
}
