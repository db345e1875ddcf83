// The orders of a laptop sent to the central office as a package, by FTP (042) or through the
// cloud folder (047), and the central office's reception of them (043, 048).
#include "data/dmtab.h"
#include "exchange/central_order_search.h"
#include "exchange/central_send.h"
#include "exchange/dropbox_destination.h"
#include "exchange/ftp_account.h"
#include "exchange/ftp_destination.h"
#include "exchange/order_reception.h"
#include "exchange/package_import.h"
#include "exchange/reception_sources.h"
#include "order_query/order_list.h"
#include "order_query/order_search.h"
#include "platform/dropbox_folder.h"
#include "platform/ftp_client.h"
#include "platform/secret_box.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/world.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace repquib::testing::walk {

namespace {

FtpAccount ftpAccountOf(TDMTab &dm)
{
    return ContasFtp(dm, SecretBox()).carrega().account();
}

using Channel = PackageChannel;

// The orders of the sending window's list the user marks, each by `chosen`.
QList<PackageOrder> markedOrders(TDMTab &dm, const std::function<bool(const PedidoListado &)> &chosen)
{
    ListaPedidos list(colunasEnvioCentral());
    PesquisaPedidos(dm, list, pesquisaEnvioCentral({QDate(2020, 1, 1), QDate(2099, 12, 31), 0, 0}));
    QList<PackageOrder> marked;
    for (int row = 0; row < list.quantidade(); ++row) {
        const PedidoListado &listed = list.linha(row);
        if (listed.SEL.trimmed() == QLatin1String("X") && chosen(listed))
            marked << PackageOrder{listed.PEDIDO, listed.CLIENTE};
    }
    return marked;
}

void sendMarked(StepContext &context, Channel channel, const QList<PackageOrder> &marked)
{
    TDMTab &dm = context.here.dm();
    Stored &stored = context.here.stored();
    SendResult result;
    try {
        if (channel == Channel::Ftp) {
            FtpClient ftp(ftpAccountOf(dm));
            if (!ftp.connect().ok())
                throw StepFailure(QStringLiteral("the FTP server was not reached"));
            FtpDestination destination(ftp);
            result = sendOrdersToCentral(dm, marked, destination, packageWorkFolder(), context.world.now());
        } else {
            DropboxDestination destination(dropboxOrdersFolder());
            result = sendOrdersToCentral(dm, marked, destination, packageWorkFolder(), context.world.now());
        }
    } catch (const SendError &error) {
        throw StepFailure(QStringLiteral("the send failed: ") + error.message());
    }
    see(context, result.withNotes(QStringLiteral("enviados: %1").arg(result.sent.size())));
    std::vector<QString> tags;
    for (const int pedido : result.sent) {
        const std::optional<StoredOrder> order = stored.order(pedido);
        ModelOrder *known = order ? context.model.orderTagged(order->tag) : nullptr;
        if (!known)
            continue;
        known->sentUnder.push_back(context.model.switches(context.site(), known->manufacturer));
        tags.push_back(known->tag);
    }
    if (!result.archiveName.isEmpty())
        context.model.inTransit()[result.archiveName] = tags;
}

StepOutcome send(StepContext &context, Channel channel)
{
    // "Tira Seleção" and a double click on some: the user sends a few or all.
    const QList<PackageOrder> marked =
        markedOrders(context.here.dm(), [&context](const PedidoListado &) { return context.random.chance(80); });
    if (marked.isEmpty())
        return StepOutcome::NothingToDo;
    sendMarked(context, channel, marked);
    return StepOutcome::Done;
}

StepOutcome sendByFtp(StepContext &context)
{
    return send(context, Channel::Ftp);
}

StepOutcome sendByCloud(StepContext &context)
{
    return send(context, Channel::Cloud);
}

// The reception window's notices and questions, answered by the walk's user. Which of the
// central office's orders the user let a received order of the same number replace ("PEDIDO: n
// JÁ FOI IMPORTADO COMO PEDIDO: m ... Importa ?" answered Sim) is noted: the user's own answer.
class WalkImportDialog : public PackageImportDialog {
public:
    explicit WalkImportDialog(StepContext &context) : m_context(context) {}
    void MostraMensagem(const QString &text) override
    {
        static const QRegularExpression importedBefore(QStringLiteral("JÁ FOI IMPORTADO COMO PEDIDO: +(\\d+)"));
        if (const QRegularExpressionMatch match = importedBefore.match(text); match.hasMatch())
            m_earlier = match.captured(1).toInt();
        see(m_context, text);
    }
    bool confirma(const QString &question) override
    {
        const Answer answer = m_context.answer(question);
        m_context.asked.emplace_back(question, answer);
        // The earlier order as it stands when the user answers: it may have come in an archive of
        // this reception, before the one asked about.
        if (answer == Answer::Yes && m_earlier != 0) {
            m_context.here.releaseObservers(); // a fresh look, past the archives stored since
            const std::optional<StoredOrder> earlier = m_context.here.stored().order(m_earlier);
            if (earlier && !earlier->tag.isEmpty())
                m_replaceable.emplace(m_earlier, earlier->tag);
            m_context.here.releaseObservers();
        }
        m_earlier = 0;
        return answer == Answer::Yes;
    }
    // The central office's orders the user answered Sim to replace, by number, with their tags
    // (one open in a window stays).
    const std::map<int, QString> &replaceable() const { return m_replaceable; }

private:
    StepContext &m_context;
    int m_earlier = 0;
    std::map<int, QString> m_replaceable;
};

// The tag of the order a laptop sent under its number `pedido` in an archive that carried `tags`.
QString sentOrderTag(World &world, int pedido, const std::vector<QString> &tags)
{
    for (const Site laptop : {Site::A, Site::B}) {
        const std::optional<StoredOrder> order = world.site(laptop).stored().order(pedido);
        if (order && std::find(tags.begin(), tags.end(), order->tag) != tags.end())
            return order->tag;
    }
    return {};
}

// An order the central office took for one it had imported before and did not store: the user
// answered Não ("NÃO SUBSTITUÍDO"), or the earlier one was settled. The reception's closing
// notice names it.
std::set<QString> notStoredAsImportedBefore(StepContext &context, const ReceivedArchive &archive,
                                            const std::vector<QString> &tags, const QString &closing)
{
    using Cause = PackageImportSkip::Cause;
    std::set<QString> out;
    for (const PackageImportSkip &skip : archive.import.skips) {
        if (skip.cause != Cause::Declined && skip.cause != Cause::Settled)
            continue;
        if (!closing.contains(QStringLiteral("PEDIDO %1 NÃO IMPORTADO").arg(skip.pedido)))
            throw StepFailure(QStringLiteral("the reception did not name order %1, not imported as order %2 was imported before")
                                  .arg(skip.pedido)
                                  .arg(skip.detail));
        if (const QString tag = sentOrderTag(context.world, skip.pedido, tags); !tag.isEmpty())
            out.insert(tag);
    }
    return out;
}

StepOutcome receive(StepContext &context, Channel channel)
{
    WalkImportDialog dialog(context);
    OrderReception reception(context.here.dm(), dialog);
    OrderReceptionResult result;
    try {
        reception.prepare();
        if (channel == Channel::Ftp) {
            FtpClient ftp(ftpAccountOf(context.here.dm()));
            if (!ftp.connect().ok())
                throw StepFailure(QStringLiteral("the FTP server was not reached"));
            FtpReceptionSource source(ftp);
            result = reception.receive(source, OrderReception::ImportedBefore::Keep);
        } else {
            FolderReceptionSource source(dropboxOrdersFolder());
            result = reception.receive(source, OrderReception::ImportedBefore::Remove);
        }
    } catch (const OrderReceptionError &error) {
        throw StepFailure(QStringLiteral("the reception failed: ") + error.message());
    }
    if (!result.anyArchive())
        return StepOutcome::NothingToDo;
    const QString closing = result.closingMessage(QStringLiteral("RECEBIDOS"));
    see(context, closing);
    // The orders the user let a received order of their number replace are no longer expected
    // here (the other laptop that sent one keeps its own), unless the order came again itself.
    std::set<QString> heldNow;
    for (const StoredOrder &order : context.here.stored().orders())
        heldNow.insert(order.tag);
    std::set<QString> replacedTags;
    for (const auto &[earlier, tag] : dialog.replaceable()) {
        if (heldNow.count(tag))
            continue;
        replacedTags.insert(tag);
        if (ModelOrder *replaced = context.model.orderTagged(tag)) {
            replaced->mustBeAt.erase(Site::C);
            see(context,
                QStringLiteral("order %1 (%2) replaced by the received order of its number, as answered").arg(earlier).arg(tag));
        }
    }
    for (const ReceivedArchive &archive : result.archives) {
        const auto carried = context.model.inTransit().find(archive.name);
        if (archive.fate == ReceivedArchive::Fate::Failed)
            throw StepFailure(QStringLiteral("the archive %1 of the walk's own was not imported: %2").arg(archive.name, archive.reason));
        if (carried == context.model.inTransit().end())
            continue;
        if (archive.fate == ReceivedArchive::Fate::Imported || archive.fate == ReceivedArchive::Fate::Kept) {
            const std::set<QString> notStored = notStoredAsImportedBefore(context, archive, carried->second, closing);
            for (const QString &tag : carried->second) {
                // An order of an archive of this reception that a later one replaced, as answered.
                if (notStored.count(tag) || replacedTags.count(tag))
                    continue;
                if (ModelOrder *order = context.model.orderTagged(tag))
                    order->mustBeAt.insert(Site::C);
            }
        }
        if (archive.fate == ReceivedArchive::Fate::Imported)
            context.model.inTransit().erase(carried);
    }
    return StepOutcome::Done;
}

StepOutcome receiveByFtp(StepContext &context)
{
    return receive(context, Channel::Ftp);
}

StepOutcome receiveFromCloud(StepContext &context)
{
    return receive(context, Channel::Cloud);
}

} // namespace

void sendInPackage(StepContext &context, PackageChannel channel, const QList<int> &pedidos)
{
    const QList<PackageOrder> marked =
        markedOrders(context.here.dm(), [&pedidos](const PedidoListado &listed) { return pedidos.contains(listed.PEDIDO); });
    if (!marked.isEmpty())
        sendMarked(context, channel, marked);
}

std::vector<StepKind> packageSteps()
{
    return {
        {.name = "send.ftp", .weight = 6, .sites = {Site::A, Site::B}, .run = sendByFtp},
        {.name = "send.cloud", .weight = 6, .sites = {Site::A, Site::B}, .run = sendByCloud},
        {.name = "receive.ftp", .weight = 6, .sites = {Site::C}, .run = receiveByFtp},
        {.name = "receive.cloud", .weight = 6, .sites = {Site::C}, .run = receiveFromCloud},
    };
}

} // namespace repquib::testing::walk
