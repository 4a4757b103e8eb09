#pragma once

#include "support/TestSupport.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace sms_test {

// A data folder with the shipped database at the current schema, opened as ShareDM1, and
// the program state reset; SMS on with an account unless a test says otherwise.
class SmsDatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A receipt with its lines; returns its saleid.
    qint64 addReceipt(qint64 saleid, const QString& phone, const QString& linkman,
                   const QList<QPair<QString, double>>& lines);
    int queueMessage(int referbilltype, int referbillid, const QString& mobile, const QString& content,
                     const QString& billcode = {});
    void writeConfig(const QString& key, const QString& value);

    testing_support::TempFolder m_folder;
    std::unique_ptr<testing_support::ScopedClock> m_clock;
};

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace sms_test
