/*
 * Out-of-line destructor for the page's label-writing interface.
 */
#include "registers/DocumentPageLabels.h"

DocumentPageLabels::~DocumentPageLabels() = default;
