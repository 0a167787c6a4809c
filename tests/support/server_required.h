// Tests that need a real server: without it they skip, or fail when everything is required (CI).
#pragma once

#include "support/required.h"

#include <string>

// Use in a test body: stops the test unless available is true.
#define HFTP_NEED_SERVER(available, why) HFTP_NEED(available, std::string("server: ") + (why))
