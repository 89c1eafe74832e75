/*
 * Defines the interface's virtual destructor out of line.
 */
#include "core/registers/TakeTarget.h"

TakeTarget::~TakeTarget() = default;
