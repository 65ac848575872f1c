/*
 * Turns typed link text into option and value words, then lends them out as C pointers. One
 * position moves through the text, pushed on by skip_blanks and take_word; both know only spaces,
 * so tabs must be replaced before either runs.
 */
#include "macro/link/MLArgs.h"

#include <cstring>

static bool is_blank(char c) { return c == ' ' || c == '\t'; }

static void skip_blanks(const std::string &s, size_t *p)
{
    while (*p < s.size() && s[*p] == ' ')
        ++*p;
}

// The word at *p, up to the next blank; *p moves past it.
static std::string take_word(const std::string &s, size_t *p)
{
    size_t end = s.find(' ', *p);
    if (end == std::string::npos)
        end = s.size();
    std::string w = s.substr(*p, end - *p);
    *p = end;
    return w;
}

int VML_BuildArgs(const char *text, MlArgs *out)
{
    out->words.clear();
    if (!text)
        return 0;
    while (is_blank(*text))
        ++text;
    if (!*text)
        return 0;
    std::string s(text);
    for (char &c : s)
        if (c == '\t')
            c = ' ';
    const size_t at = s.find('@');
    const size_t blank = s.find(' ');
    // The first blank ends the name, so a later at sign refuses the text: "3000 -x a@b" has its
    // blank at 4 and its at sign at 9.
    if (at != std::string::npos && blank != std::string::npos && blank < at)
        return 0;

    std::vector<std::string> &w = out->words;
    w.push_back("-linkname");
    size_t p = 0;
    bool host = false;
    if (at != std::string::npos) {
        w.push_back(s.substr(0, at));
        w.push_back("-linkhost");
        p = at + 1;
        skip_blanks(s, &p);
        if (p >= s.size() || s[p] == '-')
            w.push_back("localhost");
        else
            w.push_back(take_word(s, &p));
        host = true;
    } else {
        w.push_back(take_word(s, &p));
    }

    bool has_protocol = false, has_mode = false;
    skip_blanks(s, &p);
    // Plain words left over after an option's value end the loop and are dropped.
    while (p < s.size() && s[p] == '-') {
        std::string option = take_word(s, &p);
        if (option.compare(0, 13, "-linkprotocol") == 0)
            has_protocol = true;
        if (option.compare(0, 9, "-linkmode") == 0)
            has_mode = true;
        w.push_back(option);
        skip_blanks(s, &p);
        // The empty word keeps options and values in pairs: "3000 -linkmode -x 1" gives
        // "-linkmode", "", "-x", "1".
        if (p < s.size() && s[p] != '-')
            w.push_back(take_word(s, &p));
        else
            w.push_back("");
        skip_blanks(s, &p);
    }
    if (host && !has_protocol) {
        w.push_back("-linkprotocol");
        w.push_back("TCP");
    }
    if (!has_mode) {
        w.push_back("-linkmode");
        w.push_back("Connect");
    }
    return 1;
}

std::vector<char *> VML_ArgVector(MlArgs *args)
{
    std::vector<char *> v;
    // For an empty word this points at its terminator, not null, so the vector does not end early.
    for (std::string &word : args->words)
        v.push_back(&word[0]);
    v.push_back(nullptr);
    return v;
}
