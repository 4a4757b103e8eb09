#pragma once

#include <QString>

// The texts in which receipts show and store amounts. Pure: no database, no message.

namespace receipts {

// A receipt amount to the fen, half away from zero on its decimal text (1.005 → 1.01,
// -0.001 → 0). Line amounts and totals go through it before they are shown, stored,
// written in capital figures or split into digit boxes.
double roundToFen(double amount);

} // namespace receipts

// A line amount to the fen, shown with AmountDecimals decimals (-1 or anything outside
// 0..5: the general number form; 0 and 1 round the amount further).
QString FormatAmount(double value);
QString FormatAmount(double value, int decimals);

// One character of the amount written "0.00", for the digit boxes f1 (0) … qw1 (9);
// qw1 holds everything left of 百万. "" where the amount has no character there.
QString GetAmountDigit(int position, double amount);

// The amount rounded to the fen in Chinese capital figures ("壹佰元整", 1.005 → "壹元零壹分");
// "" for amounts of 10^15 and more and for non-finite values.
QString AmtToCN(double amount);
