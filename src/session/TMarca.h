#pragma once

// The car makers a dealership sells, as the brand code of its row in
// GER_REVENDA maps onto them (TAplicacao::Get_Marca). Codes outside the
// table, the empty one included, are tmNone.
enum TMarca {
    tmNone,       // any other code
    tmFiat,       // "FIAT" or "LEAP"
    tmMercedes,   // "MBB"
    tmGM,         // "GM"
    tmHyundai,    // "HYUN"
    tmNissan,     // "NISS" or "NIS"
    tmToyota,     // "TOYO"
    tmAudi,       // "AUDI"
    tmJeep,       // "JEEP"
    tmChrysler,   // "CHRY"
    tmVolkswagen, // "VW"
    tmBYD,        // "BYD"
    tmCHER,       // "CHER"
    tmCH,         // "CH"
    tmCAOA,       // "CAOA"
    tmCHE,        // "CHE"
};

// The brand kind letter of the dealership (TIPO_MARCA of GER_REVENDA).
enum TTipoMarca {
    ttmNone,       // any other letter
    ttmMaquinas,   // "Q"
    ttmAutomoveis, // "A"
    ttmCaminhoes,  // "C"
    ttmMotos,      // "M"
    ttmTratores,   // "T"
    ttmPostos,     // "P"
};

// The tables of the farm-machinery integration whose name depends on the
// brand (TAplicacao::TabelaAGCO).
enum TTipoTabela { tttTabelaDIn, tttTabelaParametro, tttTabelaXML };
