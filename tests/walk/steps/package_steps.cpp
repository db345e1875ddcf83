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

namespace repquib::testing::walk {

namespace {

enum class Channel { Ftp, Cloud };

FtpAccount ftpAccountOf(TDMTab &dm)
{
    return ContasFtp(dm, SecretBox()).carrega().account();
}

StepOutcome send(StepContext &context, Channel channel)
{
    TDMTab &dm = context.here.dm();
    ListaPedidos list(colunasEnvioCentral());
    PesquisaPedidos(dm, list, pesquisaEnvioCentral({QDate(2020, 1, 1), QDate(2099, 12, 31), 0, 0}));
    QList<PackageOrder> marked;
    for (int row = 0; row < list.quantidade(); ++row) {
        const PedidoListado &listed = list.linha(row);
        // "Tira Seleção" and a double click on some: the user sends a few or all.
        if (listed.SEL.trimmed() == QLatin1String("X") && (context.random.chance(80)))
            marked << PackageOrder{listed.PEDIDO, listed.CLIENTE};
    }
    if (marked.isEmpty())
        return StepOutcome::NothingToDo;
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

// The reception window's notices and questions, answered by the walk's user.
class WalkImportDialog : public PackageImportDialog {
public:
    explicit WalkImportDialog(StepContext &context) : m_context(context) {}
    void MostraMensagem(const QString &text) override { see(m_context, text); }
    bool confirma(const QString &question) override
    {
        const Answer answer = m_context.answer(question);
        m_context.asked.emplace_back(question, answer);
        return answer == Answer::Yes;
    }

private:
    StepContext &m_context;
};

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
    see(context, result.closingMessage(QStringLiteral("RECEBIDOS")));
    for (const ReceivedArchive &archive : result.archives) {
        const auto carried = context.model.inTransit().find(archive.name);
        if (archive.fate == ReceivedArchive::Fate::Failed)
            throw StepFailure(QStringLiteral("the archive %1 of the walk's own was not imported: %2").arg(archive.name, archive.reason));
        if (carried == context.model.inTransit().end())
            continue;
        if (archive.fate == ReceivedArchive::Fate::Imported || archive.fate == ReceivedArchive::Fate::Kept) {
            for (const QString &tag : carried->second) {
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
