#pragma once

#include <cstring>

// Whether a name or value that the parser handed over is exactly `expected`.
inline bool XmlMatches(const char* text, const char* expected)
{
    return std::strcmp(text, expected) == 0;
}

// A start tag's attributes as expat hands them over (name, value, name,
// value, ..., then a null pointer), read as {name, value} pairs:
//     for (auto [name, value] : XmlAttributes(attributes)) ...
// Nothing is copied; the pointers live as long as the parser's callback.
class XmlAttributes
{
public:
    struct Attribute
    {
        const char* name;
        const char* value;
    };

    // The end of the list is its null pointer, so the loop needs no count.
    struct End
    {
    };

    class Iterator
    {
    public:
        explicit Iterator(const char** at) : at(at) {}
        Attribute operator*() const { return {at[0], at[1]}; }
        Iterator& operator++()
        {
            at += 2;
            return *this;
        }
        bool operator!=(End) const { return *at != nullptr; }

    private:
        const char** at;
    };

    explicit XmlAttributes(const char** list) : list(list) {}

    Iterator begin() const { return Iterator(list); }
    End end() const { return End(); }

    // The value of the attribute of that name, or null. The parser refuses
    // a tag that repeats a name, so there is at most one.
    const char* Find(const char* name) const;

private:
    const char** list;
};
