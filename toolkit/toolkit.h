// Everything the program uses of the window system.
#pragma once
#include "toolkit/app.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/drawing.h"
#include "toolkit/events.h"
#include "toolkit/files.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"
#include "toolkit/programs.h"
#include "toolkit/types.h"
#include "toolkit/windows.h"
