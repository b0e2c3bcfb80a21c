/*
 * Spells an amount in soles as upper-case Spanish words. soles() drops the sign, splits the cents
 * into whole soles and a two-digit remainder, and hands the whole part to number(). That cuts it
 * into millions, thousands and the rest, spells the groups with upTo999() and passes those
 * standing before a multiplier through apocope(). Groups equal to zero add no words, and values
 * the tables cannot cover come out as digits.
 */
#include "tepali_core/invoicing/amount_in_words.h"

#include <QStringList>

namespace tepali::AmountInWords {
namespace {

// Keeps the millions group at 999 or less, so the hundreds index in upTo999() stays within 0 to 9.
constexpr qint64 kLargestInWords = 999'999'999;

// CIENTO serves 101 to 199; exactly 100 is CIEN and is handled before this table is read.
const char16_t* const kHundreds[] = {
    u"",           u"CIENTO",      u"DOSCIENTOS",  u"TRESCIENTOS", u"CUATROCIENTOS",
    u"QUINIENTOS", u"SEISCIENTOS", u"SETECIENTOS", u"OCHOCIENTOS", u"NOVECIENTOS"};

const char16_t* const kUpToTwentyNine[] = {u"",
                                           u"UNO",
                                           u"DOS",
                                           u"TRES",
                                           u"CUATRO",
                                           u"CINCO",
                                           u"SEIS",
                                           u"SIETE",
                                           u"OCHO",
                                           u"NUEVE",
                                           u"DIEZ",
                                           u"ONCE",
                                           u"DOCE",
                                           u"TRECE",
                                           u"CATORCE",
                                           u"QUINCE",
                                           u"DIECISÉIS",
                                           u"DIECISIETE",
                                           u"DIECIOCHO",
                                           u"DIECINUEVE",
                                           u"VEINTE",
                                           u"VEINTIUNO",
                                           u"VEINTIDÓS",
                                           u"VEINTITRÉS",
                                           u"VEINTICUATRO",
                                           u"VEINTICINCO",
                                           u"VEINTISÉIS",
                                           u"VEINTISIETE",
                                           u"VEINTIOCHO",
                                           u"VEINTINUEVE"};

// The empty entries keep the index equal to the tens digit; they are not read, since values below
// 30 come from the table above.
const char16_t* const kTens[] = {u"",          u"",        u"",        u"TREINTA", u"CUARENTA",
                                 u"CINCUENTA", u"SESENTA", u"SETENTA", u"OCHENTA", u"NOVENTA"};

// Takes 0 to 999, with 0 giving an empty text. 342 becomes TRESCIENTOS, then CUARENTA Y DOS,
// joined by a space.
QString upTo999(int value) {
    if (value == 100) {
        return QStringLiteral("CIEN");
    }
    QStringList parts;
    if (value / 100 != 0) {
        parts.append(QString::fromUtf16(kHundreds[value / 100]));
    }
    const int lastTwo = value % 100;
    if (lastTwo >= 1 && lastTwo <= 29) {
        parts.append(QString::fromUtf16(kUpToTwentyNine[lastTwo]));
    } else if (lastTwo >= 30) {
        QString tens = QString::fromUtf16(kTens[lastTwo / 10]);
        if (lastTwo % 10 != 0) {
            tens += QStringLiteral(" Y ") + QString::fromUtf16(kUpToTwentyNine[lastTwo % 10]);
        }
        parts.append(tens);
    }
    return parts.join(u' ');
}

// Before MIL and MILLONES "UNO" is shortened: VEINTIUNO to VEINTIÚN, any other UNO to UN.
QString apocope(QString words) {
    // Tested before the plain UNO, which VEINTIUNO also ends in: dropping just the last letter
    // would give VEINTIUN without its accent. Words in front stay, as in DOSCIENTOS VEINTIÚN.
    if (words.endsWith(QStringLiteral("VEINTIUNO"))) {
        words.chop(9);
        return words + QStringLiteral("VEINTIÚN");
    }
    if (words.endsWith(QStringLiteral("UNO"))) {
        words.chop(1);
    }
    return words;
}

} // namespace

QString number(qint64 value) {
    if (value < 1 || value > kLargestInWords) {
        return QString::number(value);
    }
    const int millions = int(value / 1'000'000);
    const int thousands = int(value / 1000 % 1000);
    const int rest = int(value % 1000);
    QStringList parts;
    if (millions == 1) {
        parts.append(QStringLiteral("UN MILLÓN"));
    } else if (millions > 1) {
        parts.append(apocope(upTo999(millions)) + QStringLiteral(" MILLONES"));
    }
    // One thousand is plain MIL, without the UN that one million takes.
    if (thousands == 1) {
        parts.append(QStringLiteral("MIL"));
    } else if (thousands > 1) {
        parts.append(apocope(upTo999(thousands)) + QStringLiteral(" MIL"));
    }
    // No multiplier follows this group, so its UNO stays whole: 21 001 is VEINTIÚN MIL UNO.
    if (rest > 0) {
        parts.append(upTo999(rest));
    }
    return parts.join(u' ');
}

QString soles(Money amount) {
    // Unsigned, so that the most negative amount has a magnitude too.
    const quint64 cents = amount.cents() < 0 ? quint64(0) - quint64(amount.cents()) : quint64(amount.cents());
    const quint64 whole = cents / 100;
    QString words;
    // number() would write 0 as a digit, so zero soles are worded here: 99 cents become CERO CON
    // 99/100 SOLES.
    if (whole == 0) {
        words = QStringLiteral("CERO");
    } else if (whole <= quint64(kLargestInWords)) {
        words = number(qint64(whole));
    } else {
        words = QString::number(whole);
    }
    // The remainder is padded with a zero, so 5 cents read 05/100.
    return words + QStringLiteral(" CON ") + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0')) +
           QStringLiteral("/100 SOLES");
}

} // namespace tepali::AmountInWords
