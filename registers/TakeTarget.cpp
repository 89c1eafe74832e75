/*
 * Defines TakeTarget's defaulted destructor out of line, in this file.
 */
#include "registers/TakeTarget.h"

TakeTarget::~TakeTarget() = default;
