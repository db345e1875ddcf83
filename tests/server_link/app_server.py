"""A stand-in for the remote application server, for the tests of the server link.

Serves the server methods that the system calls over HTTP on 127.0.0.1 (a free port the OS
gives), answering from its own Firebird "central" database. The database work is done by the
helper program named on the command line (central_sql), which runs one statement per JSON line.
Each data set goes out as the storage format's JSON form, Base64-encoded, inside the data-set
list of the reply's "result" array, written here independently of the program's own codec.

    app_server.py --helper PATH --db CENTRAL.FDB --log FILE [--replies DIR] [--die-at N]
                  [--raw METHOD:KEY=VALUE:COLUMN:JSON]... [--master-db MASTER.FDB] [--phone-db PHONE.FDB]

Prints one JSON line {"port": n} once it listens, and stops when standard input closes.
--log: one JSON line per request (method, parameters, the session it sent back and the login
it gave, if any).
--replies: a file DIR/<Method>.json is sent as the raw reply body of that method.
--die-at: the process ends abruptly when the N-th request arrives, before answering it.
--raw: in the rows that METHOD sends whose column KEY holds VALUE, COLUMN's value goes out as the
JSON text given, verbatim (such as "NaN", a text, or 1e400, a number no JSON reader takes).
--master-db: the master data (product lines, classes, products, manufacturers, sales people) are
read from this database, as a central office keeps them apart from its orders and clients.
--phone-db: the phone clients and the orders waiting are kept in this database.

Run with Debian's /usr/bin/python3.
"""
import argparse
import base64
import datetime
import http.server
import itertools
import json
import os
import subprocess
import sys
import threading
import urllib.parse

PREFIX = "/datasnap/rest/TServerMethods1/"

# method -> (statements, what the reply holds). Parameters are bound in order, from the path; in
# place of the statements, a function of the parameters may give the statements and their values.
# A method whose statements change rows answers with a one-row data set.
METHODS = {
    "PegaClienteNovosDoAmazon": (["select * from CLICELULAR order by CNPJ"], "rows"),
    "ExclueClienteRecebidoDoCelular": (["delete from CLICELULAR where CNPJ = ?"], "done"),
    "VerSeTemPedido": (["select * from CAPPEDREC order by PEDIDO"], "rows"),
    "BaixaCorpoPedido": (["select * from CORPEDREC where PEDIDO = ? order by SEQ"], "rows"),
    "ExcluePedidoRecebido": (["delete from CORPEDREC where PEDIDO = ?",
                              "delete from CAPPEDREC where PEDIDO = ?"], "done"),
}



def listar_clientes(params):
    """The clients of one sales person, or of all for an empty code (the city is not used)."""
    if params[0] == "":
        return ["select * from CLIENTE order by CODIGO"], []
    return ["select * from CLIENTE where CODVEN = ? order by CODIGO"], [int(params[0])]


def ler_pedido_per(params):
    """The orders from a start date (dd/mm/yyyy) on, of one sales person or of all."""
    day, month, year = params[1].split("/")
    start = "%s-%s-%s" % (year, month, day)
    if params[0] == "":
        return ["select * from CAPPED where DATAPEDIDO >= ? order by PEDIDO"], [start]
    return ["select * from CAPPED where DATAPEDIDO >= ? and CODIGOVENDEDOR = ? order by PEDIDO"], [start, int(params[0])]


# The pulls of an outside computer: master data, clients and the orders of a period.
METHODS.update({
    "ListarClientes": (listar_clientes, "rows"),
    "LerPedidoPer": (ler_pedido_per, "rows"),
    "MontaCorpoHis": (["select * from IMPPED where PEDIDO = ? order by ITEM, SEQ"], "rows"),
    "LerPerMul": (["select * from PERMUL where PEDIDO = ? order by ITEM, SEQ"], "rows"),
    "LerPermulFin": (["select * from PERMULFIN where PEDIDO = ? order by SEQ"], "rows"),
    "PegaLinha": (["select * from LINHA order by CODIGO"], "rows"),
    "PegaClasse": (["select * from CLASSE order by CODIGO"], "rows"),
    "PegaProdutos": (["select * from PRODUTO order by COD_LINHA, COD_CLASSE, SEQ_USUARIO"], "rows"),
    "LerRepres": (["select * from REPRES order by CODIGO"], "rows"),
    "LerVendedor": (["select * from VENDEDOR order by CODIGO"], "rows"),
})

# The methods whose tables a central office may keep in databases of their own (--master-db and
# --phone-db); every other method reads --db.
MASTER_METHODS = {"PegaLinha", "PegaClasse", "PegaProdutos", "LerRepres", "LerVendedor"}
PHONE_METHODS = {"PegaClienteNovosDoAmazon", "ExclueClienteRecebidoDoCelular", "VerSeTemPedido", "BaixaCorpoPedido",
                 "ExcluePedidoRecebido"}

# Columns whose blobs are text.
MEMO_COLUMNS = {"OBSERVACAO", "REFERENCIACOMERCIAL", "REFERENCIAREPRESENTANTE", "COMDES", "OBS", "COMPLEMENTO",
                "OBSERVACAOORC", "MENBOR"}


class Central:
    def __init__(self, helper, database):
        self.process = subprocess.Popen([helper, database], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, encoding="utf-8")
        self.lock = threading.Lock()

    def run(self, sql, params):
        with self.lock:
            self.process.stdin.write(json.dumps({"sql": sql, "params": params}) + "\n")
            self.process.stdin.flush()
            answer = json.loads(self.process.stdout.readline())
        if "error" in answer:
            raise RuntimeError(answer["error"])
        return answer

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def storage_type(column):
    kind = column["kind"]
    if kind == "int":
        return "Int32"
    if kind == "float":
        return "Currency" if column.get("scale", 0) > 0 else "Double"
    if kind == "date":
        return "Date"
    if kind == "timestamp":
        return "DateTime"
    if kind == "blob":
        return "Memo" if column["name"].upper() in MEMO_COLUMNS else "Blob"
    return "AnsiString"


def storage_value(data_type, value):
    if data_type == "Currency":
        return "%.4f" % value  # fixed point travels as text
    if data_type == "Date":
        return datetime.date.fromisoformat(value).strftime("%Y%m%d")
    if data_type == "DateTime":
        return datetime.datetime.fromisoformat(value).strftime("%Y%m%dT%H%M%S")
    if data_type == "Memo":
        return base64.b64decode(value).decode("utf-8")
    return value


def storage(name, answer, raws=()):
    """The data set in the storage's JSON form, Base64-encoded. raws: (KEY, VALUE, COLUMN, JSON text)
    put verbatim in place of the value of COLUMN in the rows whose KEY holds VALUE."""
    columns, rows, verbatim = [], [], []
    types = [storage_type(c) for c in answer["columns"]]
    for number, (column, data_type) in enumerate(zip(answer["columns"], types), start=1):
        entry = {"class": "Column", "Name": column["name"], "SourceName": column["name"], "SourceID": number,
                 "DataType": data_type, "Searchable": True, "AllowNull": True, "Base": True,
                 "OAllowNull": True, "OInUpdate": True, "OInWhere": True, "OriginColName": column["name"]}
        if data_type == "AnsiString":
            entry["Size"] = column["size"]
        columns.append(entry)
    for row_id, row in enumerate(answer["rows"]):
        original = {}
        for column, data_type, value in zip(answer["columns"], types, row):
            if value is not None:  # a null is a missing key
                original[column["name"]] = storage_value(data_type, value)
        for key, value, raw_column, text in raws:
            if str(original.get(key)) == value:
                original[raw_column] = "@@RAW%d@@" % len(verbatim)
                verbatim.append(text)
        rows.append({"RowID": row_id, "Original": original})
    table = {"class": "Table", "Name": name, "SourceName": name, "SourceID": 1, "TabID": 0,
             "EnforceConstraints": False, "MinimumCapacity": 50, "ColumnList": columns,
             "ConstraintList": [], "ViewList": [], "RowList": rows}
    document = {"FDBS": {"Version": 15, "Manager": {"UpdatesRegistry": True, "TableList": [table],
                                                    "RelationList": [], "UpdatesJournal": {"Changes": []}}}}
    text = json.dumps(document, ensure_ascii=False)
    for number, raw in enumerate(verbatim):
        text = text.replace('"@@RAW%d@@"' % number, raw)
    return base64.b64encode(text.encode("utf-8")).decode("ascii")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--helper", required=True)
    parser.add_argument("--db", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--replies")
    parser.add_argument("--die-at", type=int, default=0)
    parser.add_argument("--raw", action="append", default=[])
    parser.add_argument("--master-db")
    parser.add_argument("--phone-db")
    options = parser.parse_args()
    raws = {}
    for entry in options.raw:
        method, match, column, text = entry.split(":", 3)
        key, value = match.split("=", 1)
        raws.setdefault(method, []).append((key, value, column, text))

    central = Central(options.helper, options.db)
    # One helper a database: the engine lets one process open a database file.
    helpers = {options.db: central}
    for path in (options.master_db, options.phone_db):
        if path and path not in helpers:
            helpers[path] = Central(options.helper, path)
    master = helpers[options.master_db or options.db]
    phone = helpers[options.phone_db or options.db]
    helpers = list(helpers.values())
    log = open(options.log, "a", encoding="utf-8")
    counter = itertools.count(1)
    sessions = set()
    session_numbers = itertools.count(1)

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def answer(self, status, body, session=None):
            data = body.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "application/json; charset=UTF-8")
            self.send_header("Content-Length", str(len(data)))
            if session:
                self.send_header("Pragma", "dssession=%s,dssessionexpires=1200000" % session)
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            number = next(counter)
            if options.die_at and number >= options.die_at:
                # The database helpers go first, so the databases are free once this process ended.
                for helper in helpers:
                    helper.process.kill()
                    helper.process.wait()
                os._exit(3)
            pragma = self.headers.get("Pragma", "")
            sent = pragma.split("dssession=", 1)[1].split(",")[0] if "dssession=" in pragma else None
            session = sent if sent in sessions else None
            if session is None:
                session = "S%d.%s" % (next(session_numbers), os.urandom(4).hex())
                sessions.add(session)
            if not self.path.startswith(PREFIX) or "?" in self.path:
                return self.answer(404, json.dumps({"error": "caminho desconhecido"}), session)
            segments = self.path[len(PREFIX):].split("/")
            method = urllib.parse.unquote(segments[0])
            params = [urllib.parse.unquote(s, encoding="utf-8") for s in segments[1:-1]]
            log.write(json.dumps({"method": method, "params": params, "session": sent,
                                  "auth": self.headers.get("Authorization")}) + "\n")
            log.flush()
            if options.replies:
                prepared = os.path.join(options.replies, method + ".json")
                if os.path.exists(prepared):
                    with open(prepared, encoding="utf-8") as f:
                        return self.answer(200, f.read(), session)
            if method not in METHODS:
                return self.answer(500, json.dumps({"error": "método desconhecido: " + method}), session)
            statements, kind = METHODS[method]
            bound = params
            if callable(statements):
                statements, bound = statements(params)
            database = master if method in MASTER_METHODS else phone if method in PHONE_METHODS else central
            try:
                answers = [database.run(sql, bound) for sql in statements]
            except RuntimeError as error:
                return self.answer(500, json.dumps({"error": str(error)}), session)
            if kind == "done":
                answer = {"columns": [{"name": "RESULTADO", "kind": "int", "size": 0}], "rows": [[1]]}
            else:
                answer = answers[0]
            body = {"result": [{method: storage(method, answer, raws.get(method, ()))}]}
            return self.answer(200, json.dumps(body), session)

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    print(json.dumps({"port": server.server_address[1]}), flush=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    sys.stdin.read()  # until the test closes it
    server.shutdown()
    for helper in helpers:
        helper.close()


if __name__ == "__main__":
    main()
