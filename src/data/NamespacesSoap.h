#pragma once

// The namespaces of the outside SOAP services, in one place. The SMS
// gateway's path and the car maker's URN are fixed; the hosts of the SMS
// gateway and of the vehicle-financing service are not known yet, so they
// stand under a reserved domain until a real endpoint is given.
inline constexpr const char kNsGatewaySms[] = "http://sms.gateway.example/services/soap/v1/sms";
inline constexpr const char kNsOssGM[] = "urn:VornOssGMIntf-IVornOssGM";
inline constexpr const char kNsFiServico[] = "http://fi.financiamento.example/servicos";
inline constexpr const char kNsFiHeader[] = "http://fi.financiamento.example/header/xsd";
inline constexpr const char kNsFiResultado[] = "http://fi.financiamento.example/resultado/xsd";
inline constexpr const char kNsFiEntrada[] = "http://fi.financiamento.example/entrada/xsd";
inline constexpr const char kNsFiSaida[] = "http://fi.financiamento.example/saida/xsd";
