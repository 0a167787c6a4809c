// An object of a class no Assign knows: the copies refuse it, naming its class in the message.
#pragma once

#include "platform/rtl/object.h"

class TForeign : public TObject {};
