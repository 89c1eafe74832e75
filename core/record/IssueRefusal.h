#pragma once

#include "core/platform/AppError.h"

// The record refusing to issue a document as it stands (its number is taken, its own firm or a
// sold article is gone, the stock does not cover it): nothing was written, and the message says
// that the document was not printed and what to do.
class IssueRefusal : public AppError {
public:
    using AppError::AppError;
};
