/* locale_charset() for FreeXL, which includes this header on Windows: the system's ANSI code page. */
#ifndef MARVODA_LOCALCHARSET_H
#define MARVODA_LOCALCHARSET_H
#include "iconv.h"
#ifdef __cplusplus
extern "C" {
#endif
MARVODA_ICONV_API const char *locale_charset(void);
#ifdef __cplusplus
}
#endif
#endif
