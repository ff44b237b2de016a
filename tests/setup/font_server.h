// A tiny HTTP server on this machine for the font download's tests: it answers every GET with
// one prepared reply, or never answers at all.
#pragma once
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

namespace setup_test {

// Answers from the Qt event loop, so whoever waits for a reply must keep one running in this
// thread. Each connection collects its bytes until the blank line that ends the request's headers;
// the request is then counted and gets the reply set last, or silence with the connection left
// open.
class FontServer {
public:
    FontServer() {
        // Port 0 lets the system pick a free one, so parallel runs don't collide; url() reads it
        // back.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void reply(int status, const QByteArray& body) {
        this->status = status;
        this->body = body;
        silent = false;
    }
    void stall() { silent = true; }

    QString url() const { return QString("http://127.0.0.1:%1/MPLUSRounded1c-Bold.ttf").arg(server.serverPort()); }
    int requests = 0;

private:
    void answer(QTcpSocket* socket) {
        // A request may arrive in pieces, so the bytes are kept per socket between calls.
        QByteArray& request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        // This ends the life of the entry that request refers to; don't use it below.
        pending.remove(socket);
        ++requests;
        if (silent) return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
                          "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head + body);
        // Closes only after the queued bytes are sent.
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> pending;
    int status = 200;
    QByteArray body;
    bool silent = false;
};

}  // namespace setup_test
