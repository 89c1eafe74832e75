/*
 * Out-of-line destructor for the record-taking interface.
 */
#include "registers/RecordTaker.h"

RecordTaker::~RecordTaker() = default;
