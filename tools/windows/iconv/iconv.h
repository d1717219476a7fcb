/* iconv for the Windows build: FreeXL and libmdb convert text through iconv_open/iconv/iconv_close,
 * which MinGW does not have. This one converts over the system's code pages
 * (MultiByteToWideChar / WideCharToMultiByte), with the Unicode forms done here. */
#ifndef MARVODA_ICONV_H
#define MARVODA_ICONV_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef void *iconv_t;
#ifdef MARVODA_ICONV_BUILD
#  define MARVODA_ICONV_API __declspec(dllexport)
#else
#  define MARVODA_ICONV_API __declspec(dllimport)
#endif
MARVODA_ICONV_API iconv_t iconv_open(const char *tocode, const char *fromcode);
MARVODA_ICONV_API size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
MARVODA_ICONV_API int iconv_close(iconv_t cd);
#ifdef __cplusplus
}
#endif
#endif
