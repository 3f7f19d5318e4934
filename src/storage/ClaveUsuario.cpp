#include "storage/ClaveUsuario.h"

#include <sodium.h>

#include <stdexcept>

namespace {
// Argon2id with 19 MiB and two passes: the smallest cost that current password-storage guidance
// (OWASP's) still recommends. libsodium's interactive preset is 64 MiB, all of it mapped and
// zeroed at the first start while the files open and the first screen loads, which makes the
// first start wait for it: four times the time and three times the memory, for a password of four
// digits that no screen asks for again. A stored hash carries its own settings in its text, so
// hashes made with the preset still verify.
constexpr unsigned long long kPasadasClave = 2;
constexpr std::size_t kMemoriaClave = 19 * 1024 * 1024;

void iniciarSodio() {
    static const bool listo = sodium_init() >= 0;
    if (!listo)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString ClaveUsuario::hash(const ClaveEnClaro& clave) {
    iniciarSodio();
    const QByteArrayView texto = clave.bytes();
    char salida[crypto_pwhash_STRBYTES];
    const int rc =
        crypto_pwhash_str(salida, texto.data(), static_cast<unsigned long long>(texto.size()),
                          kPasadasClave, kMemoriaClave);
    if (rc != 0)
        throw std::runtime_error("not enough memory to hash the password");
    return QString::fromLatin1(salida);
}

bool ClaveUsuario::coincide(const QString& hashGuardado, const ClaveEnClaro& clave) {
    iniciarSodio();
    const QByteArray guardado = hashGuardado.toLatin1();
    const QByteArrayView texto = clave.bytes();
    return !guardado.isEmpty() && guardado.size() < crypto_pwhash_STRBYTES &&
           crypto_pwhash_str_verify(guardado.constData(), texto.data(),
                                    static_cast<unsigned long long>(texto.size())) == 0;
}

ClaveEnClaro ClaveUsuario::aleatoria() {
    iniciarSodio();
    uint32_t numero = randombytes_uniform(10000);
    char digitos[4];
    for (int i = 3; i >= 0; --i) {
        digitos[i] = static_cast<char>('0' + numero % 10);
        numero /= 10;
    }
    ClaveEnClaro clave(QByteArrayView(digitos, 4));
    sodium_memzero(digitos, sizeof digitos);
    return clave;
}
