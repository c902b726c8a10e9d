#pragma once

#include "tests/support/StoreTest.h"

using ProgressTest = testing_support::StoreTest;
