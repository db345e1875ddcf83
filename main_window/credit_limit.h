#pragma once

#include <QString>

#include <optional>

class QLocale;

namespace repquib {

class TDMTab;

// The number format of amounts typed and shown in the credit-limit field: Brazilian
// separators (1.234,56) whatever the machine's own locale.
const QLocale &limitLocale();

// "R$ ###,##0.00": the limit as the field shows it when the panel opens.
QString formatLimitOnOpen(double value);
// "###,###,##0.00": the limit as the field shows it after it is left.
QString formatLimitOnLeave(double value);

// What is taken out of the field's text before it is read as a number: the first
// four ".", the first "R", the first "$" and the first two spaces; leaving the field
// also takes out the first "r".
enum class LimitCleaning { Leave, Save };
QString cleanLimitText(QString text, LimitCleaning cleaning);

// The cleaned text read as an amount; none when it is not a number.
std::optional<double> parseLimit(const QString &cleaned);

// The message that refuses a text that is not an amount.
QString notAnAmountMessage(const QString &text);

// The credit limit of a client: the row of manufacturer 1 of NUMCLI, through QNumCli.
class CreditLimit {
public:
    static constexpr int kOwnCompany = 1;

    explicit CreditLimit(TDMTab &dm);

    // The client's limit, 0 when it has no row. Throws DbError.
    double read(int client);
    // Stores the limit, rounded to four places, updating the client's row or
    // inserting it, in one transaction. Throws DbError.
    void save(int client, double limit);

private:
    void selectRow(int client);

    TDMTab &m_dm;
};

} // namespace repquib
