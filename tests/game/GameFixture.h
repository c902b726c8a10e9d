#pragma once

#include "data/swCsvMgr.h"
#include "engine/platform/Files.h"
#include "tests/support/StoreTest.h"

// The temporary store with the shipped tables, and the store's directory as the writable
// one.
class StoreTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        swCsvMgr::CreateInstance();
        testing_support::StoreTest::SetUp();
        engine::Files::instance().setWritableDirectory(m_dir);
    }
};
