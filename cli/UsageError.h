#pragma once

#include "core/platform/AppError.h"

// A wrong command line of quillmar-export: told with its usage, and the program exits with 2.
class UsageError : public AppError {
public:
    using AppError::AppError;
};
