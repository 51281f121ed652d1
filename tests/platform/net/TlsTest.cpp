// Certificate checks are on: a server whose certificate nobody vouches for is
// a failure, not a reply.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <thread>

#include "platform/net/WebClient.h"

namespace {

using namespace std::chrono_literals;

// A throwaway self-signed certificate for 127.0.0.1.
struct SelfSigned {
    SelfSigned() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

TEST(TlsTest, UntrustedCertificateIsRefused) {
    SelfSigned identity;
    ASSERT_NE(identity.key, nullptr);
    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/secret",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("data", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    net::WebClient client;
    net::RequestHandle h = client.Get("https://127.0.0.1:" + std::to_string(port) + "/secret");
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!h.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.DeliverCompleted();
        std::this_thread::sleep_for(2ms);
    }
    server.stop();
    thread.join();

    ASSERT_TRUE(h.IsDone());
    EXPECT_FALSE(h.Result().Succeeded());
    EXPECT_EQ(h.Result().failure, net::Failure::Transport);
    EXPECT_TRUE(h.Result().body.empty());
    EXPECT_NE(h.Result().error.find("certificate"), std::string::npos) << h.Result().error;
}

}  // namespace
