#pragma once

#include <QString>

// The texts in which receipts show and store amounts. Pure: no database, no message.

namespace receipts {

// The fixed-decimal form ("0", "0.00", …): the 15-significant-digit decimal text of the
// value rounded half away from zero (0.125 → "0.13", 2.675 → "2.68"), at least one digit
// before the point, no separators, "-" only when the result is not zero. Empty for a value
// that is not finite or a negative count of decimals.
QString fixedDecimal(double value, int decimals);

} // namespace receipts

// A line amount with AmountDecimals decimals (-1 or anything outside 0..5: the general
// number form).
QString FormatAmount(double value);
QString FormatAmount(double value, int decimals);

// One character of the amount written "0.00", for the digit boxes f1 (0) … qw1 (9);
// qw1 holds everything left of 百万. "" where the amount has no character there.
QString GetAmountDigit(int position, double amount);

// The amount in Chinese capital figures ("壹佰元整"); "" for amounts whose general number
// form is an exponent (10^15 and more, or non-zero below 0.0001) and for non-finite values.
QString AmtToCN(double amount);
