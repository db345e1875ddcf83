#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace repquib {

class TDMTab;

// The copy of a calculated order kept on the local disk, outside the databases:
// four data packet files, header ("P"), items ("ITEM"), order cascade ("CPMF")
// and item cascades ("IPM"), named by the order number and its total.
class OrderXmlCopyError : public std::runtime_error {
public:
    explicit OrderXmlCopyError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class OrderXmlCopy {
public:
    // folder: where the copies go; by default the copy folder below the data folder.
    explicit OrderXmlCopy(TDMTab &dm, QString folder = defaultFolder());

    static QString defaultFolder();

    // "_" + the total with two decimals and the decimal separator + ".xml".
    static QString fileSuffix(double total, QChar decimalPoint);

    // Writes the four files of the order from its stored rows; the header carries
    // the remark as the window shows it. The files are written under temporary
    // names and replace an older copy of the same names only when all four were
    // written, so a failure keeps the old copy; it throws OrderXmlCopyError.
    // Returns the four paths, header first. Leaves QCapPed, QImpPed, QPerMulFin
    // and QPerMul open on the order's rows.
    QStringList write(int pedido, const QString &remark);
    QStringList write(int pedido, const QString &remark, QChar decimalPoint);

private:
    TDMTab &m_dm;
    QString m_folder;
};

} // namespace repquib
