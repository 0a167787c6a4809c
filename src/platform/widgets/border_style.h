// TBorderStyle: whether a control draws a single-line frame around itself.
#pragma once

enum TBorderStyle { bsNone, bsSingle };
