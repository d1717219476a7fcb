/* iconv over Win32 code pages; see iconv.h. Semantics as POSIX asks: whole characters only,
 * pointers left at the first character not converted, -1 with errno EILSEQ (not valid in the
 * source, or no such character in the target), EINVAL (input ends inside a character) or E2BIG
 * (output full). "//IGNORE" skips characters that cannot be converted; "//TRANSLIT" is accepted
 * and behaves as plain. */
#define MARVODA_ICONV_BUILD
#include "iconv.h"
#include "localcharset.h"
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <ctype.h>
#include <stdio.h>
#include <windows.h>

/* The Unicode forms get negative numbers so they can never collide with a Windows code page
   number. UTF8 and GB18030 keep their real code page numbers because decode and encode give them
   their own handling. */
enum { UTF16LE = -1, UTF16BE = -2, UTF32LE = -3, UTF32BE = -4, UTF8 = 65001, GB18030 = 54936 };

/* The handle that iconv_open returns. `from` and `to` hold either a code page or one of the
   negative Unicode forms, and `ignore` is set when either name carried IGNORE after its "//". */
typedef struct {
    int from, to;
    int ignore;
} converter;

/* Turns a name into a code page, with 0 meaning unknown. Everything from "//" on is cut off, '-',
   '_' and ' ' are dropped, and the rest is upper-cased, so "utf-8//IGNORE" becomes "UTF8" and then
   65001. */
static int code_page(const char *name, int *ignore)
{
    char n[64];
    size_t k = 0;
    const char *slash = strstr(name, "//");
    size_t len = slash ? (size_t)(slash - name) : strlen(name);
    /* Both names in iconv_open write to the same flag, so IGNORE on either one applies to the
       whole converter. */
    if (slash && strstr(slash, "IGNORE"))
        *ignore = 1;
    /* Stopping at k + 1 leaves room for the terminator; longer names are cut at 63 characters. */
    for (size_t i = 0; i < len && k + 1 < sizeof n; ++i) {
        unsigned char c = (unsigned char)name[i];
        if (c == '-' || c == '_' || c == ' ')
            continue;
        n[k++] = (char)toupper(c);
    }
    n[k] = 0;
    static const struct { const char *name; int cp; } names[] = {
        {"UTF8", UTF8}, {"UTF16LE", UTF16LE}, {"UCS2LE", UTF16LE}, {"UNICODELITTLE", UTF16LE},
        {"UTF16", UTF16LE}, {"UCS2", UTF16LE}, {"UTF16BE", UTF16BE}, {"UCS2BE", UTF16BE},
        {"UTF32LE", UTF32LE}, {"UCS4LE", UTF32LE}, {"UTF32", UTF32LE}, {"UTF32BE", UTF32BE},
        {"UCS4BE", UTF32BE}, {"UCS4", UTF32BE}, {"UTF7", 65000},
        {"ASCII", 20127}, {"USASCII", 20127}, {"ANSIX3.41968", 20127}, {"LATIN1", 28591},
        {"GBK", 936}, {"GB2312", 936}, {"EUCCN", 936}, {"GB18030", GB18030},
        {"SHIFTJIS", 932}, {"SJIS", 932}, {"BIG5", 950}, {"EUCJP", 20932}, {"EUCKR", 51949},
        {"KOI8R", 20866}, {"KOI8U", 21866}, {"MACROMAN", 10000}, {"MACINTOSH", 10000},
    };
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (strcmp(n, names[i].name) == 0)
            return names[i].cp;
    /* Handles numbered names such as "windows-1252", which becomes "WINDOWS1252" and then 1252.
       Anything after the digits, as in "CP936X", gives 0. */
    static const char *numbered[] = {"CP", "IBM", "WINDOWS", "MS"};
    for (size_t i = 0; i < sizeof numbered / sizeof numbered[0]; ++i) {
        size_t p = strlen(numbered[i]);
        if (strncmp(n, numbered[i], p) == 0 && isdigit((unsigned char)n[p])) {
            char *end;
            long cp = strtol(n + p, &end, 10);
            return *end ? 0 : (int)cp;
        }
    }
    /* "ISO-8859-5" becomes "ISO88595", so part 5 gives 28595. Parts outside 1 to 16 give 0. */
    if (strncmp(n, "ISO8859", 7) == 0 && isdigit((unsigned char)n[7])) {
        char *end;
        long part = strtol(n + 7, &end, 10);
        return (*end || part < 1 || part > 16) ? 0 : 28590 + (int)part;
    }
    return 0;
}

/* Unicode forms and UTF8 are converted here without asking Windows. Any other code page must be
   installed, and 0 (unknown) is never usable. */
static int usable(int cp)
{
    return cp < 0 || cp == UTF8 || (cp > 0 && IsValidCodePage((UINT)cp));
}

iconv_t iconv_open(const char *tocode, const char *fromcode)
{
    int ignore = 0;
    int to = code_page(tocode, &ignore), from = code_page(fromcode, &ignore);
    if (!to || !from || !usable(to) || !usable(from)) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    /* calloc zeroes the struct, though all three fields are set right after. */
    converter *c = (converter *)calloc(1, sizeof *c);
    if (!c) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    c->from = from;
    c->to = to;
    c->ignore = ignore;
    return c;
}

int iconv_close(iconv_t cd)
{
    /* Both the failure value of iconv_open and null count as a bad handle. */
    if (cd == (iconv_t)-1 || !cd) {
        errno = EBADF;
        return -1;
    }
    free(cd);
    return 0;
}

/* Reads one character: its code point in *u, its length in bytes as result; 0 = input ends
 * inside it (EINVAL), -1 = not valid (EILSEQ). */
static int decode(int cp, const unsigned char *s, size_t n, uint32_t *u)
{
    switch (cp) {
    case UTF8: {
        unsigned char b = s[0];
        /* The lead byte gives the length: 0xxxxxxx is 1 byte, 110xxxxx is 2, 1110xxxx is 3,
           11110xxx is 4. A continuation byte or 0xF8 and above as a lead gives -1. */
        int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : -1;
        if (len < 0 || (len == 2 && b < 0xC2))
            return -1;
        /* This runs before the continuation bytes are read, so a short input reports EINVAL
           whatever bytes are present. */
        if ((size_t)len > n)
            return 0;
        /* The mask keeps the lead's payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three,
           0x07 for four. */
        uint32_t v = len == 1 ? b : b & (0x7F >> len);
        for (int i = 1; i < len; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                return -1;
            v = (v << 6) | (s[i] & 0x3F);
        }
        /* Overlong forms fail here. For example, E0 80 80 decodes to 0, which is below 0x800. */
        static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (v < least[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return -1;
        *u = v;
        return len;
    }
    case UTF16LE:
    case UTF16BE: {
        if (n < 2)
            return 0;
        uint32_t w = cp == UTF16LE ? (uint32_t)(s[0] | s[1] << 8) : (uint32_t)(s[0] << 8 | s[1]);
        /* A low surrogate cannot start a character. */
        if (w >= 0xDC00 && w <= 0xDFFF)
            return -1;
        if (w < 0xD800 || w > 0xDBFF) {
            *u = w;
            return 2;
        }
        if (n < 4)
            return 0;
        uint32_t lo = cp == UTF16LE ? (uint32_t)(s[2] | s[3] << 8) : (uint32_t)(s[2] << 8 | s[3]);
        if (lo < 0xDC00 || lo > 0xDFFF)
            return -1;
        *u = 0x10000 + ((w - 0xD800) << 10) + (lo - 0xDC00);
        return 4;
    }
    case UTF32LE:
    case UTF32BE: {
        if (n < 4)
            return 0;
        uint32_t v = cp == UTF32LE ? ((uint32_t)s[0] | (uint32_t)s[1] << 8 | (uint32_t)s[2] << 16 | (uint32_t)s[3] << 24)
                                   : ((uint32_t)s[0] << 24 | (uint32_t)s[1] << 16 | (uint32_t)s[2] << 8 | (uint32_t)s[3]);
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return -1;
        *u = v;
        return 4;
    }
    default: {
        int len = 1;
        /* In GB18030 a byte of 0x80 or above starts a 2-byte character, or a 4-byte one when the
           second byte is a digit 0x30–0x39. Other code pages ask Windows whether the byte leads a
           double-byte character. */
        if (cp == GB18030) {
            if (s[0] >= 0x80) {
                if (n < 2)
                    return 0;
                len = (s[1] >= 0x30 && s[1] <= 0x39) ? 4 : 2;
            }
        } else if (IsDBCSLeadByteEx((UINT)cp, s[0])) {
            len = 2;
        }
        if ((size_t)len > n)
            return 0;
        WCHAR w[2];
        int got = MultiByteToWideChar((UINT)cp, MB_ERR_INVALID_CHARS, (LPCCH)s, len, w, 2);
        /* Only a single non-surrogate unit or a well-formed surrogate pair is taken as one
           character. */
        if (got == 1 && !(w[0] >= 0xD800 && w[0] <= 0xDFFF))
            *u = w[0];
        else if (got == 2 && w[0] >= 0xD800 && w[0] <= 0xDBFF && w[1] >= 0xDC00 && w[1] <= 0xDFFF)
            *u = 0x10000 + ((uint32_t)(w[0] - 0xD800) << 10) + (w[1] - 0xDC00);
        else
            return -1;
        /* without the flag's check on every code page, a replacement character stands for a
         * sequence the code page does not know */
        if (*u == 0xFFFD || (len == 2 && *u == '?') || (len == 1 && *u == '?' && s[0] != '?'))
            return -1;
        return len;
    }
    }
}

/* Writes one character; result = bytes written, 0 = no room (E2BIG), -1 = not in the target (EILSEQ). */
static int encode(int cp, uint32_t u, unsigned char *d, size_t n)
{
    switch (cp) {
    case UTF8: {
        int len = u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
        if ((size_t)len > n)
            return 0;
        if (len == 1) {
            d[0] = (unsigned char)u;
            return 1;
        }
        static const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        /* Continuation bytes are filled from the end, 6 bits each, and what is left goes into the
           lead. For example, U+4E2D gives AD, then B8, then E4 | 0x4 = E4. */
        for (int i = len - 1; i > 0; --i) {
            d[i] = (unsigned char)(0x80 | (u & 0x3F));
            u >>= 6;
        }
        d[0] = (unsigned char)(lead[len] | u);
        return len;
    }
    case UTF16LE:
    case UTF16BE: {
        uint16_t w[2];
        int k = 1;
        if (u >= 0x10000) {
            w[0] = (uint16_t)(0xD800 + ((u - 0x10000) >> 10));
            w[1] = (uint16_t)(0xDC00 + ((u - 0x10000) & 0x3FF));
            k = 2;
        } else {
            w[0] = (uint16_t)u;
        }
        /* Room is checked only after the pair is built, so a supplementary character needs all 4
           bytes free. */
        if ((size_t)(2 * k) > n)
            return 0;
        for (int i = 0; i < k; ++i) {
            d[2 * i] = (unsigned char)(cp == UTF16LE ? w[i] & 0xFF : w[i] >> 8);
            d[2 * i + 1] = (unsigned char)(cp == UTF16LE ? w[i] >> 8 : w[i] & 0xFF);
        }
        return 2 * k;
    }
    case UTF32LE:
    case UTF32BE:
        if (n < 4)
            return 0;
        for (int i = 0; i < 4; ++i)
            d[cp == UTF32LE ? i : 3 - i] = (unsigned char)(u >> (8 * i));
        return 4;
    default: {
        WCHAR w[2];
        int k = 1;
        if (u >= 0x10000) {
            w[0] = (WCHAR)(0xD800 + ((u - 0x10000) >> 10));
            w[1] = (WCHAR)(0xDC00 + ((u - 0x10000) & 0x3FF));
            k = 2;
        } else {
            w[0] = (WCHAR)u;
        }
        char buf[8];
        BOOL defaulted = FALSE;
        /* For GB18030 and UTF-7 Windows accepts no flags and no default-character pointer, so an
           unmappable character there shows up only as a failed call. */
        int got = cp == GB18030 || cp == 65000
                      ? WideCharToMultiByte((UINT)cp, 0, w, k, buf, sizeof buf, NULL, NULL)
                      : WideCharToMultiByte((UINT)cp, WC_NO_BEST_FIT_CHARS, w, k, buf, sizeof buf, NULL, &defaulted);
        /* The character is converted into an 8-byte scratch buffer first, so a result that does
           not fit gives E2BIG and nothing partial is written. */
        if (got <= 0 || defaulted)
            return -1;
        if ((size_t)got > n)
            return 0;
        memcpy(d, buf, (size_t)got);
        return got;
    }
    }
}

size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft)
{
    if (cd == (iconv_t)-1 || !cd) {
        errno = EBADF;
        return (size_t)-1;
    }
    converter *c = (converter *)cd;
    /* A null input is the reset call; nothing is written and 0 is returned. */
    if (!inbuf || !*inbuf)
        return 0;   /* no shift state to reset in these encodings */
    size_t irreversible = 0;
    while (*inbytesleft > 0) {
        uint32_t u = 0;
        int in = decode(c->from, (const unsigned char *)*inbuf, *inbytesleft, &u);
        /* The pointers stay at the start of the incomplete character, so the caller can append
           input and call again. */
        if (in == 0) {
            errno = EINVAL;
            return (size_t)-1;
        }
        if (in < 0) {
            if (!c->ignore) {
                errno = EILSEQ;
                return (size_t)-1;
            }
            *inbuf += 1;
            *inbytesleft -= 1;
            ++irreversible;
            continue;
        }
        int out = encode(c->to, u, (unsigned char *)*outbuf, *outbytesleft);
        /* The character that did not fit stays unconsumed, so the caller can empty the output and
           call again. */
        if (out == 0) {
            errno = E2BIG;
            return (size_t)-1;
        }
        if (out < 0) {
            if (!c->ignore) {
                errno = EILSEQ;
                return (size_t)-1;
            }
            /* The input bytes are consumed but nothing is written. */
            ++irreversible;
            out = 0;
        }
        *inbuf += in;
        *inbytesleft -= (size_t)in;
        *outbuf += out;
        *outbytesleft -= (size_t)out;
    }
    /* Counts the bytes skipped and characters dropped; 0 means everything converted exactly. */
    return irreversible;
}

const char *locale_charset(void)
{
    /* A static buffer, so every call rewrites it and returns the same pointer. A result such as
       "CP936" is a name that code_page reads back as 936. */
    static char name[16];
    snprintf(name, sizeof name, "CP%u", GetACP());
    return name;
}
