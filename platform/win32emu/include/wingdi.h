/* The stock objects of the graphics interface; a window class needs the white brush. */
#ifndef WIN32EMU_WINGDI_H
#define WIN32EMU_WINGDI_H

#include "windef.h"

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5

#ifdef __cplusplus
extern "C" {
#endif

WIN32EMU_API HGDIOBJ WINAPI GetStockObject(int i);

#ifdef __cplusplus
}
#endif

#endif /* WIN32EMU_WINGDI_H */
