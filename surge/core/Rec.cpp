/*
 * Turns input text into records and reads numbers from them. Loading, from disk or memory, splits
 * the text once into start and length pairs, and a cursor in RecText then moves forward one record
 * at a time. List-directed reads pull tokens across records through a scanner that lives for one
 * call, while fixed-width reads cut a field out of a record the caller already holds. Both end in
 * the same real parser. Record views point into the RecText's own data, so they last only until
 * that text is replaced.
 */
#include "core/Rec.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

// A line end closes a record rather than opening another, so "a\n\nb\n" gives three records, "a",
// "" and "b", and empty text gives none.
static void SplitRecords(RecText* t)
{
    t->start.clear();
    t->len.clear();
    t->next = 0;
    const std::string& d = t->data;
    std::size_t n = d.size(), p = 0;
    while (p < n) {
        std::size_t q = p;
        while (q < n && d[q] != '\n' && d[q] != '\r')
            ++q;
        t->start.push_back(p);
        t->len.push_back(q - p);
        // CR LF is stepped over as one end; taken singly it would add an empty record and shift
        // every later line number.
        if (q < n && d[q] == '\r' && q + 1 < n && d[q + 1] == '\n')
            p = q + 2;
        else
            p = q + 1;
    }
}

bool Rec_Load(const std::string& path, const std::string& name, RecText* t, SurgeError* err)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return Status_Fail(err, SURGE_ERR_OPEN, name, 0, std::strerror(errno));
    std::string data;
    char buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, got);
    // fread returns 0 both at the end of the file and on an error, so the stream is asked which it
    // was before it is closed.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad)
        return Status_Fail(err, SURGE_ERR_OPEN, name, 0, "read error");
    t->name = name;
    // The text is swapped in only after a complete read, which keeps *t untouched on failure.
    t->data.swap(data);
    SplitRecords(t);
    return true;
}

void Rec_FromString(const std::string& name, std::string_view text, RecText* t)
{
    t->name = name;
    t->data.assign(text.data(), text.size());
    SplitRecords(t);
}

long Rec_LastLine(const RecText* t)
{
    // The 0-based index of the next record equals the 1-based number of the one just read.
    return (long)t->next;
}

bool Rec_Next(RecText* t, std::string_view* rec)
{
    if (t->next >= t->start.size()) {
        *rec = std::string_view();
        return false;
    }
    *rec = std::string_view(t->data.data() + t->start[t->next], t->len[t->next]);
    ++t->next;
    return true;
}

bool Rec_Skip(RecText* t, SurgeError* err)
{
    std::string_view rec;
    if (!Rec_Next(t, &rec))
        return Status_Fail(err, SURGE_ERR_EOF, t->name, Rec_LastLine(t) + 1, "");
    return true;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Rec_ParseInt(std::string_view tok, int* v)
{
    std::size_t p = 0;
    bool neg = false;
    if (p < tok.size() && (tok[p] == '+' || tok[p] == '-'))
        neg = tok[p++] == '-';
    if (p == tok.size())
        return false;
    long long x = 0;
    for (; p < tok.size(); ++p) {
        if (!IsDigit(tok[p]))
            return false;
        x = x * 10 + (tok[p] - '0');
        // Checking after each digit keeps long digit strings from overflowing x. The bound is one
        // above the int maximum so that -2147483648 gets through; the range test below then
        // refuses +2147483648.
        if (x > (long long)std::numeric_limits<int>::max() + 1)
            return false;
    }
    if (neg)
        x = -x;
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
        return false;
    *v = (int)x;
    return true;
}

bool Rec_ParseReal(std::string_view tok, float* v)
{
    // Rebuild the token in the C form: [-]digits[.digits][e[+-]digits].
    char buf[80];
    std::size_t n = 0, p = 0;
    // The rebuilt text can be one character longer than the token, when "1.5+3" becomes "1.5e+3",
    // so the limit leaves room in buf.
    if (tok.size() >= sizeof buf - 4)
        return false;
    if (p < tok.size() && (tok[p] == '+' || tok[p] == '-')) {
        if (tok[p] == '-')
            buf[n++] = '-';
        // A leading plus is dropped because from_chars does not accept one.
        ++p;
    }
    int mant = 0;
    while (p < tok.size() && IsDigit(tok[p])) {
        buf[n++] = tok[p++];
        ++mant;
    }
    if (p < tok.size() && tok[p] == '.') {
        buf[n++] = tok[p++];
        while (p < tok.size() && IsDigit(tok[p])) {
            buf[n++] = tok[p++];
            ++mant;
        }
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
    // not.
    if (mant == 0)
        return false;
    if (p < tok.size()) {
        char c = tok[p];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q')
            ++p;
        else if (c != '+' && c != '-')
            return false;   // an exponent may also start with its sign alone
        // Every exponent form is written as 'e', the only letter from_chars knows: "1.5D3" becomes
        // "1.5e3".
        buf[n++] = 'e';
        if (p < tok.size() && (tok[p] == '+' || tok[p] == '-'))
            buf[n++] = tok[p++];
        int ed = 0;
        while (p < tok.size() && IsDigit(tok[p])) {
            buf[n++] = tok[p++];
            ++ed;
        }
        if (ed == 0 || ed > 6 || p != tok.size())
            return false;
    }
    float x = 0;
    auto r = std::from_chars(buf, buf + n, x, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != buf + n)
        return false;   // also refuses values beyond the float range
    if (!std::isfinite(x))
        return false;
    *v = x;
    return true;
}

// List-directed scanner: walks the records of one read.
namespace {
struct Scanner {
    RecText* t;
    std::string_view rec;
    std::size_t pos = 0;
    bool have = false;        // a record is loaded
    bool lastComma = true;    // no value since the last comma (or the start)
    bool slash = false;
};

enum TokKind { TOK_VALUE, TOK_NULL, TOK_SLASH, TOK_EOF };

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Next token of the read: a value, a null value (empty between commas), a
// slash or the end of file.
static TokKind NextToken(Scanner* s, std::string_view* tok)
{
    for (;;) {
        if (!s->have) {
            if (!Rec_Next(s->t, &s->rec))
                return TOK_EOF;
            s->have = true;
            s->pos = 0;
        }
        while (s->pos < s->rec.size() && IsBlank(s->rec[s->pos]))
            ++s->pos;
        if (s->pos >= s->rec.size()) {
            // lastComma is left alone here, so a comma ending one record and a comma opening the
            // next still enclose a null value.
            s->have = false;   // end of record separates like a blank
            continue;
        }
        char c = s->rec[s->pos];
        if (c == ',') {
            ++s->pos;
            // A comma yields a null only if no value came since the previous one: "1,,3" gives 1,
            // null, 3, and a leading comma gives a null first.
            if (s->lastComma)
                return TOK_NULL;
            s->lastComma = true;
            continue;
        }
        if (c == '/') {
            ++s->pos;
            return TOK_SLASH;
        }
        std::size_t b = s->pos;
        while (s->pos < s->rec.size() && !IsBlank(s->rec[s->pos]) && s->rec[s->pos] != ','
               && s->rec[s->pos] != '/')
            ++s->pos;
        *tok = s->rec.substr(b, s->pos - b);
        s->lastComma = false;
        return TOK_VALUE;
    }
}
}  // namespace

static std::string Quote(std::string_view tok)
{
    std::string q = "\"";
    // Caps the length and masks unprintable bytes, so a damaged input file cannot garble the
    // message.
    for (char c : tok.substr(0, 40))
        q += (c >= 32 && c < 127) ? c : '?';
    if (tok.size() > 40)
        q += "...";
    return q + "\"";
}

static bool StoreItem(const RecItem& it, std::string_view v, const RecText* t, SurgeError* err)
{
    bool ok;
    // The kind alone decides how p is cast, so it must match the type of the variable behind p.
    if (it.kind == RecItem::INT)
        ok = Rec_ParseInt(v, static_cast<int*>(it.p));
    else
        ok = Rec_ParseReal(v, static_cast<float*>(it.p));
    if (!ok)
        return Status_Fail(err, SURGE_ERR_NUMBER, t->name, Rec_LastLine(t),
                           std::string(it.name) + " = " + Quote(v));
    return true;
}

// Items are stored as they are read, so after an error or end of file the earlier ones already
// hold new values. The scanner is local: leftovers of its record vanish with it.
RecReadResult Rec_ListRead(RecText* t, const RecItem* items, int n, SurgeError* err)
{
    Scanner s;
    s.t = t;
    int k = 0;
    while (k < n) {
        std::string_view tok;
        TokKind kind = NextToken(&s, &tok);
        if (kind == TOK_EOF) {
            Status_Fail(err, SURGE_ERR_EOF, t->name, Rec_LastLine(t) + 1,
                        std::string("no value for ") + items[k].name);
            return REC_READ_EOF;
        }
        if (kind == TOK_SLASH)
            return REC_READ_OK;
        if (kind == TOK_NULL) {
            ++k;
            continue;
        }
        // A repeat count "r*value" or "r*".
        std::size_t star = tok.find('*');
        if (star != std::string_view::npos) {
            int r = 0;
            // Rec_ParseInt takes a sign but a repeat count may not have one. An empty count fails
            // the parse first, so tok[0] is the count's first character.
            if (!Rec_ParseInt(tok.substr(0, star), &r) || r < 1 || tok[0] == '+' || tok[0] == '-') {
                Status_Fail(err, SURGE_ERR_NUMBER, t->name, Rec_LastLine(t),
                            std::string(items[k].name) + " = " + Quote(tok));
                return REC_READ_ERROR;
            }
            std::string_view val = tok.substr(star + 1);
            // With three items, "2*1.5 7" sets the first two to 1.5 and the third to 7; repeats
            // beyond the last item are dropped.
            for (int j = 0; j < r && k < n; ++j, ++k) {
                if (!val.empty() && !StoreItem(items[k], val, t, err))
                    return REC_READ_ERROR;
            }
            continue;
        }
        if (!StoreItem(items[k], tok, t, err))
            return REC_READ_ERROR;
        ++k;
    }
    // The rest of the current record is dropped: the next read starts afresh.
    return REC_READ_OK;
}

// The result views rec when the field fits, otherwise pad, which must hold w characters and
// outlive the view. For "12345" with w = 3, field 1 is "45" and a blank.
std::string_view Rec_Field(std::string_view rec, std::size_t k, std::size_t w, char* pad)
{
    std::size_t b = k * w;
    if (b + w <= rec.size())
        return rec.substr(b, w);
    for (std::size_t q = 0; q < w; ++q) {
        std::size_t p = b + q;
        pad[q] = (p < rec.size()) ? rec[p] : ' ';
    }
    return std::string_view(pad, w);
}

bool Rec_FieldReal(std::string_view field, float* v)
{
    char buf[128];
    std::size_t n = 0;
    for (char c : field) {
        if (c == ' ')
            continue;   // blanks inside a field are ignored
        if (n >= sizeof buf - 1)
            return false;
        // Closing up the blanks makes "1 2" read as 12.
        buf[n++] = c;
    }
    if (n == 0) {
        *v = 0.0f;
        return true;
    }
    return Rec_ParseReal(std::string_view(buf, n), v);
}
